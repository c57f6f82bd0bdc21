#include "engine/ui/button_binding.h"

#include "engine/content/registry.h"

namespace engine {

namespace {
std::string typeOf(const std::string& method) {
    return method.substr(0, method.find('.'));
}
} // namespace

bool ButtonBinding::click() {
    GameObject* t = target.get() ? target.get() : &gameObject();
    Component* c = t->componentByType(typeOf(method));
    const auto* fn = ComponentRegistry::findMethod(method);
    if (!c || !fn) return false;
    ++clicks;
    (*fn)(*c);
    return true;
}

void ButtonBinding::validate(Validator& v) const {
    if (method.find('.') == std::string::npos || !ComponentRegistry::findMethod(method))
        v.fail("expected \"method\" to name a bound operation \"Component.Method\", got \"" + method + "\"");
    const GameObject* t = target.get() ? target.get() : &gameObject();
    if (!t->componentByType(typeOf(method)))
        v.fail("target \"" + t->name + "\" of binding \"" + method + "\" carries no " + typeOf(method));
}

} // namespace engine
