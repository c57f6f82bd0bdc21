/*
 * Holds the per-type facts that registration records under the type's name, and forwards a
 * component's requests through its object to the scene, runtime and scheduler.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include <string>
#include <unordered_map>

namespace engine {

namespace {
// The true defaults err towards a wasted empty call; false would silently drop the overrides of an
// unregistered type.
struct TypeFacts {
    int order = 0;
    bool handlesStay = true;
    bool handlesUpdate = true;
};
std::unordered_map<std::string, TypeFacts>& facts() {
    static std::unordered_map<std::string, TypeFacts> table;
    return table;
}
// Looks up without inserting; the fallback is static because a reference to it is returned.
const TypeFacts& factsOf(const char* typeName) {
    static const TypeFacts unknown;
    auto it = facts().find(typeName);
    return it == facts().end() ? unknown : it->second;
}
} // namespace

// A missing entry is created with the defaults, so the three setters may run in any order.
void setExecutionOrder(const char* typeName, int order) {
    facts()[typeName].order = order;
}

int executionOrderOf(const char* typeName) {
    return factsOf(typeName).order;
}

void setHandlesStay(const char* typeName, bool handles) {
    facts()[typeName].handlesStay = handles;
}

bool handlesStayOf(const char* typeName) {
    return factsOf(typeName).handlesStay;
}

void setHandlesUpdate(const char* typeName, bool handles) {
    facts()[typeName].handlesUpdate = handles;
}

bool handlesUpdateOf(const char* typeName) {
    return factsOf(typeName).handlesUpdate;
}

// object_ starts null, so this and the accessors below cannot be used in a component's
// constructor.
Scene& Component::scene() const {
    return *object_->scene();
}
Runtime& Component::runtime() const {
    return object_->scene()->runtime();
}
const Time& Component::time() const {
    return runtime().time();
}
const Input& Component::input() const {
    return runtime().input();
}

void Component::invoke(float seconds, std::function<void()> fn) {
    scene().scheduler().invoke(this, seconds, std::move(fn));
}

void Component::stopAllSequences() {
    scene().scheduler().stopOwner(this);
}

} // namespace engine
