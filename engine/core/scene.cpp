#include "engine/core/scene.h"

#include "engine/core/runtime.h"

#include <algorithm>

namespace engine {

Scene::Scene(Runtime& runtime, std::string name)
    : runtime_(runtime), name_(std::move(name)), scheduler_(*this) {}

Scene::~Scene() {
    destroying_ = true;
    // Tear down without lifecycle calls into half-dead neighbours: OnDestroy still runs so
    // components can let go of outside resources, but sequences die first.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            scheduler_.stopOwner(c.get(), true);
    for (auto& o : objects_)
        for (auto& c : o->components_)
            c->OnDestroy();
    systemOrder_.clear();
    systems_.clear();
    roots_.clear();
    objects_.clear();
}

GameObject& Scene::adopt(std::unique_ptr<GameObject> owned, GameObject* parent) {
    GameObject& object = *owned;
    object.scene_ = this;
    objects_.push_back(std::move(owned));
    if (parent) {
        object.parent_ = parent->handle_;
        parent->children_.push_back(object.handle_);
        object.activeInHierarchy_ = parent->activeInHierarchy_ && object.active_;
    } else {
        roots_.push_back(&object);
    }
    object.shapeChanged(true);
    return object;
}

GameObject& Scene::create(const std::string& name, GameObject* parent) {
    return adopt(std::make_unique<GameObject>(name), parent);
}

GameObject& Scene::createQuiet(const std::string& name, GameObject* parent) {
    GameObject& object = create(name, parent);
    object.building_ = true;
    return object;
}

void Scene::awaken(const std::vector<GameObject*>& objects) {
    // The tree's active flags are final now; settle activeInHierarchy top-down first.
    for (GameObject* o : objects) {
        GameObject* p = o->parent();
        o->activeInHierarchy_ = o->active_ && (p ? p->activeInHierarchy_ : true);
    }
    for (GameObject* o : objects)
        o->building_ = false;
    for (GameObject* o : objects)
        for (auto& c : o->components_)
            for (SceneSystem* s : systemOrder_)
                s->onComponentAdded(*c);
    for (GameObject* o : objects) {
        // A component may remove or deactivate things while waking; iterate by index.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.awoken_) wake(c);
        }
    }
}

void Scene::wake(Component& c) {
    c.awoken_ = true;
    c.order_ = executionOrderOf(c.typeName());
    pendingStart_.push_back(&c);
    c.Awake();
    if (c.object_->activeInHierarchy_ && !c.object_->removing_) c.OnEnable();
}

void Scene::onAttached(GameObject& object, Component& c) {
    if (object.building_) return;
    for (SceneSystem* s : systemOrder_)
        s->onComponentAdded(c);
    wake(c);
}

void Scene::onActivityChanged(const std::vector<GameObject*>& changed) {
    for (GameObject* o : changed) {
        if (o->building_) continue;
        bool now = o->activeInHierarchy_;
        if (!now) {
            for (auto& c : o->components_) {
                scheduler_.stopOwner(c.get(), false);
                if (c->awoken_) c->OnDisable();
            }
        }
        for (SceneSystem* s : systemOrder_)
            s->onActivityChanged(*o, now);
        if (now)
            for (auto& c : o->components_)
                if (c->awoken_) c->OnEnable();
    }
}

void Scene::addRoot(GameObject* object, int index) {
    if (index < 0 || index > static_cast<int>(roots_.size())) index = static_cast<int>(roots_.size());
    roots_.insert(roots_.begin() + index, object);
}

void Scene::removeRoot(GameObject* object) {
    std::erase(roots_, object);
}

void Scene::remove(GameObject* object, float delaySeconds) {
    if (!object || object->scene_ != this) return;
    if (delaySeconds > 0) {
        scheduler_.removeLater(object->handle_, delaySeconds);
        return;
    }
    if (object->removing_) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->removing_ = true;
        for (auto h : o->children_)
            if (auto* c = h.resolve()) stack.push_back(c);
    }
    pendingRemoval_.push_back(object->handle_);
}

void Scene::destroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if (auto* c = it->resolve()) stack.push_back(c);
    }
    for (GameObject* o : subtree) {
        if (o->activeInHierarchy_) {
            for (auto& c : o->components_) {
                scheduler_.stopOwner(c.get(), false);
                if (c->awoken_) c->OnDisable();
            }
        }
        for (SceneSystem* s : systemOrder_)
            s->onRemoving(*o);
    }
    for (GameObject* o : subtree)
        for (auto& c : o->components_) {
            scheduler_.stopOwner(c.get(), true);
            if (c->awoken_) c->OnDestroy();
        }
    if (GameObject* p = root.parent()) {
        std::erase(p->children_, root.handle_);
    } else {
        removeRoot(&root);
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            std::replace(updateList_.begin(), updateList_.end(), c.get(), static_cast<Component*>(nullptr));
            std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(),
                         static_cast<Component*>(nullptr));
        }
        ObjectTable::release(o->handle_); // refs read none from here on
        o->handle_ = {};
    }
}

void Scene::endFrame() {
    // OnDestroy may remove more objects; they go in the same pass.
    for (std::size_t i = 0; i < pendingRemoval_.size(); ++i)
        if (GameObject* o = pendingRemoval_[i].resolve()) destroyNow(*o);
    if (!pendingRemoval_.empty()) {
        pendingRemoval_.clear();
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->handle_; });
    }
    std::erase(updateList_, nullptr);
    std::erase(pendingStart_, nullptr);
}

GameObject* Scene::find(const std::string& nameOrPath) const {
    std::size_t slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        for (auto& o : objects_)
            if (o->activeInHierarchy_ && o->name == nameOrPath) return o.get();
        return nullptr;
    }
    std::string first = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    for (GameObject* r : roots_)
        if (r->name == first)
            if (GameObject* hit = r->findChild(rest); hit && hit->activeInHierarchy_) return hit;
    return nullptr;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::allInHierarchyOrder() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if (auto* c = it->resolve()) stack.push_back(c);
    }
    return out;
}

void Scene::runStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> ready;
    std::vector<Component*> waiting;
    for (Component* c : pendingStart_) {
        if (!c) continue;
        (c->object_->activeInHierarchy_ ? ready : waiting).push_back(c);
    }
    pendingStart_ = std::move(waiting);
    for (Component* c : ready) {
        if (c->object_->removing_ || !c->object_->handle_) continue;
        c->started_ = true;
        c->Start();
        updateList_.push_back(c);
    }
    std::stable_sort(updateList_.begin(), updateList_.end(), [](Component* a, Component* b) {
        return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
    });
}

void Scene::runUpdates() {
    // Entries removed this frame turn null; entries added this frame wait for their Start.
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (c && c->object_->activeInHierarchy_) c->Update();
    }
}

} // namespace engine
