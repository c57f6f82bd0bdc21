// Registers the engine demo scenes' component types (the "demo" and "showcase" scenes).
#pragma once

namespace demos {
void registerDemoComponents();
}
