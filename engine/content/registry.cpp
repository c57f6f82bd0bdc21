/*
 * Keeps three tables keyed by name, which the header's registration templates fill and the lookups
 * here read; an unknown name gives null.
 */
#include "engine/content/registry.h"

namespace engine {

// Built on the first call, so registration from another file's static initialiser still finds a
// ready table.
std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::types() {
    static std::map<std::string, Factory> table;
    return table;
}

std::map<std::string, ComponentRegistry::Method>& ComponentRegistry::methods() {
    static std::map<std::string, Method> table;
    return table;
}

std::map<std::string, ComponentRegistry::IntMethod>& ComponentRegistry::intMethods() {
    static std::map<std::string, IntMethod> table;
    return table;
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& type) {
    auto it = types().find(type);
    return it == types().end() ? nullptr : it->second();
}

// The pointer stays valid while further names are added, because std::map does not move its
// entries.
const ComponentRegistry::Method* ComponentRegistry::findMethod(const std::string& name) {
    auto it = methods().find(name);
    return it == methods().end() ? nullptr : &it->second;
}

const ComponentRegistry::IntMethod* ComponentRegistry::findIntMethod(const std::string& name) {
    auto it = intMethods().find(name);
    return it == intMethods().end() ? nullptr : &it->second;
}

} // namespace engine
