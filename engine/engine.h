// Wiring of the engine's parts: registering the engine's own component types and giving
// every new scene its standard systems (tweens, physics).
#pragma once

namespace engine {

class Runtime;
class Scene;

void registerEngineComponents();
void installStandardSystems(Scene& scene);
// Registers the engine types once and makes the runtime prepare every scene it creates.
void setUpRuntime(Runtime& runtime);

} // namespace engine
