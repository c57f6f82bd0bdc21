/*
 * Turns a click into calls on components looked up by name. The type part of each bound string
 * finds the component on the target, the whole string finds the callable in the registry, and both
 * must exist before a call is made; validation checks the same pair.
 */
#include "engine/ui/button_binding.h"

#include "engine/content/registry.h"

namespace engine {

namespace {
std::string typeOf(const std::string& method) {
    // Without a dot, find gives npos and the whole string comes back.
    return method.substr(0, method.find('.'));
}
} // namespace

bool ButtonBinding::click() {
    // Decided before any call, so a set target that gets removed midway is not replaced by this
    // object in the loop.
    const bool own = !target.get();
    GameObject* t = own ? &gameObject() : target.get();
    Component* c = t->componentByType(typeOf(method));
    const auto* fn = ComponentRegistry::findMethod(method);
    if (!c || !fn) return false;
    ++clicks;
    (*fn)(*c);
    // A call may have removed the target; what is gone is skipped.
    for (const std::string& next : then) {
        GameObject* still = own ? &gameObject() : target.get();
        Component* nc = still ? still->componentByType(typeOf(next)) : nullptr;
        if (const auto* nfn = ComponentRegistry::findMethod(next); nc && nfn) (*nfn)(*nc);
    }
    return true;
}

void ButtonBinding::validate(Validator& v) const {
    const GameObject* t = target.get() ? target.get() : &gameObject();
    auto check = [&](const std::string& name, const char* field) {
        if (name.find('.') == std::string::npos || !ComponentRegistry::findMethod(name))
            v.fail(std::string("expected \"") + field +
                   "\" to name a bound operation \"Component.Method\", got \"" + name + "\"");
        if (!t->componentByType(typeOf(name)))
            v.fail("target \"" + t->name + "\" of binding \"" + name + "\" carries no " + typeOf(name));
    };
    check(method, "method");
    for (const std::string& next : then)
        check(next, "then");
}

} // namespace engine
