// Binds a click on this UI element to a public operation: "Component.Method" on the target
// object (this object when no target is set), followed by the operations listed in "then" on
// the same target (press feedback, then a scene switch). Unknown bindings fail the load.
#pragma once

#include "engine/content/fields.h"
#include "engine/content/validator.h"

namespace engine {

class ButtonBinding : public Component {
    ENGINE_COMPONENT(ButtonBinding)
public:
    Ref<> target;
    std::string method;            // "Type.Method"
    std::vector<std::string> then; // more "Type.Method" calls on the same target, in order
    int clicks = 0;

    // Calls the bound operation; false when the target is gone or lacks the component.
    bool click();

    void validate(Validator& v) const override;
    void fields(Fields& f) override { f("target", target)("method", method)("then", then)("clicks", clicks); }
};

} // namespace engine
