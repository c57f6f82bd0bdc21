/*
 * Hands out copies of templates and takes them back through one queue per name. A new copy also
 * passes through PushObject, so GetObject takes it from the queue's front and activates it just
 * like a reused one. Callers set a copy up after GetObject returns, when it is already active.
 */
#include "game/combat/object_pool.h"

#include "engine/content/instantiate.h"
#include "engine/core/instance.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

#include <algorithm>

namespace game {

namespace {
constexpr const char* kClone = "(Clone)";
constexpr const char* kRootName = "ObjectPool";
constexpr const char* kGroupSuffix = "Pool";
} // namespace

engine::Ref<ObjectPool> ObjectPool::instance;

ObjectPool* ObjectPool::Instance() {
    if (ObjectPool* found = engine::sceneInstance(instance)) return found;
    engine::Runtime* rt = engine::Runtime::current();
    engine::Scene* scene = rt ? rt->scene() : nullptr;
    // Without a running scene there is nowhere to make the pool, so callers must expect null.
    if (!scene) return nullptr;
    auto& made = scene->create(kRootName).addComponent<ObjectPool>();
    instance = &made;
    return &made;
}

std::string ObjectPool::keyOf(const std::string& name) {
    std::string key = name;
    // Repeats until no marker is left: "Pea(Clone)(Clone)" becomes "Pea".
    for (auto at = key.find(kClone); at != std::string::npos; at = key.find(kClone))
        key.erase(at, std::char_traits<char>::length(kClone));
    return key;
}

engine::GameObject* ObjectPool::GetObject(const engine::TemplateRef& tmpl) {
    const engine::GameObject* prototype = tmpl.get();
    if (!prototype) return nullptr;
    // PushObject files the copy under keyOf its name, so the template's own name must not contain
    // "(Clone)" for both to reach the same queue.
    const std::string key = prototype->name;
    // The reference stays valid through the PushObject call below, because inserting into a
    // std::map moves no elements.
    auto& queue = objectPool[key];
    if (queue.empty()) {
        engine::GameObject* copy = engine::instantiate(scene(), *prototype);
        PushObject(*copy);
        if (!pool.get()) pool = &gameObject();
        copy->setParent(&groupFor(*prototype, key), true);
    }
    // The entry leaves the queue before activation, so a copy in use is never also waiting.
    engine::Ref<> oldest = queue.front();
    queue.erase(queue.begin());
    if (engine::GameObject* copy = oldest.get()) {
        copy->setActive(true);
        return copy;
    }
    // Someone removed the copy while it waited: hand out a stray that goes by itself.
    engine::GameObject* stray = engine::instantiate(scene(), *prototype);
    scene().remove(stray, kStrayLifetime);
    return stray;
}

void ObjectPool::PushObject(engine::GameObject& object) {
    auto& queue = objectPool[keyOf(object.name)];
    engine::Ref<> entry(&object);
    // A copy queued twice would be handed to two users at once.
    if (std::find(queue.begin(), queue.end(), entry) != queue.end()) return;
    // With 50 copies waiting, the next one handed back is removed from the scene.
    if (queue.size() >= kMaxQueued) {
        scene().remove(&object);
        return;
    }
    queue.push_back(entry);
    object.setActive(false);
}

engine::GameObject& ObjectPool::groupFor(const engine::GameObject& prototype, const std::string& key) {
    const std::string name = key + kGroupSuffix;
    // A Text anywhere in the template, children included, puts its group under the canvas.
    if (prototype.getComponentInChildren<engine::Text>()) {
        if (engine::GameObject* group = scene().find(std::string(engine::kCanvasName) + "/" + name))
            return *group;
        engine::GameObject* canvas = scene().find(engine::kCanvasName);
        engine::GameObject& group = scene().create(name, canvas);
        group.setAsFirstSibling();
        return group;
    }
    if (engine::GameObject* group = scene().find(name)) return *group;
    return scene().create(name, pool.get());
}

} // namespace game
