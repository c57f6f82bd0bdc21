#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include <string>
#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::string, int>& orders() {
    static std::unordered_map<std::string, int> table;
    return table;
}
} // namespace

void setExecutionOrder(const char* typeName, int order) {
    orders()[typeName] = order;
}

int executionOrderOf(const char* typeName) {
    auto it = orders().find(typeName);
    return it == orders().end() ? 0 : it->second;
}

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
    scene().scheduler().stopOwner(this, false);
}

} // namespace engine
