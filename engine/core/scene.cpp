/*
 * Carries components from creation to destruction and keeps the lookup lists in step with the
 * objects. adopt() takes ownership and indexes the object, wake() queues its components in
 * pendingStart_, and runStarts() moves the ready ones into the sorted updateList_ that
 * runUpdates() walks. remove() only marks and queues; endFrame() does the work through
 * destroyNow(). The lists and indexes hold raw pointers into objects_, so each must drop an entry
 * before the object owning it is freed. Callbacks may add, remove or deactivate objects, which is
 * why many loops walk by index and check state again at each step.
 */
#include "engine/core/scene.h"

#include "engine/core/runtime.h"
#include "engine/platform/log.h"

#include <algorithm>

namespace engine {

namespace {
// Starts at 1, so no scene has serial 0 and becameFindable() can write 0 to mean "no miss
// remembered".
std::uint64_t nextSceneSerial = 1;

// The serial breaks ties, so the order is fully determined: order -5 with serial 9 runs first,
// then order 0 with serial 3, then order 0 with serial 7.
bool updatesBefore(const Component* a, const Component* b) {
    return a->executionOrder() != b->executionOrder() ? a->executionOrder() < b->executionOrder()
                                                      : a->serial() < b->serial();
}
} // namespace

// The counter is shared by all scenes, so a system type has the same slot in each one. A scene
// without that type reads null there.
std::size_t Scene::nextSystemSlot() {
    static std::size_t next = 0;
    return next++;
}

Scene::Scene(Runtime& runtime, std::string name)
    : runtime_(runtime), name_(std::move(name)), serial_(nextSceneSerial++), scheduler_(*this) {}

Scene::~Scene() {
    destroying_ = true;
    // Tear down without lifecycle calls into half-dead neighbours: OnDestroy still runs so
    // components can let go of outside resources, but sequences die first.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            scheduler_.stopOwner(c.get());
    // A separate pass, so no sequence is left to stop once the first OnDestroy runs, and all
    // objects still exist while components let go.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            c->OnDestroy();
    // The raw pointer tables go before their owners. From here system<T>() returns null rather
    // than a dangling pointer to destructors that ask for one.
    systemOrder_.clear();
    systemsBySlot_.clear();
    systems_.clear();
    roots_.clear();
    objects_.clear();
}

// The returned reference survives growth of objects_, since the vector holds pointers and the
// object itself does not move.
GameObject& Scene::adopt(std::unique_ptr<GameObject> owned, GameObject* parent) {
    GameObject& object = *owned;
    object.scene_ = this;
    objects_.push_back(std::move(owned));
    index(byName_, object.name, object);
    index(byTag_, object.tag, object);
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
    // While this is set, onAttached() and onActivityChanged() pass the object over; awaken()
    // clears it.
    object.building_ = true;
    return object;
}

// Each parent in the list must come before its children, because a child copies its parent's
// settled flag. With an inactive A and its child B, the order A, B makes both inactive; B first
// would read A's old value.
void Scene::awaken(const std::vector<GameObject*>& objects) {
    // The tree's active flags are final now; settle activeInHierarchy top-down first.
    for (GameObject* o : objects) {
        GameObject* p = o->parent();
        o->activeInHierarchy_ = o->active_ && (p ? p->activeInHierarchy_ : true);
    }
    // Cleared for the whole tree before the first Awake, so a component that an Awake attaches
    // anywhere in the tree wakes at once.
    for (GameObject* o : objects)
        o->building_ = false;
    // Systems hear of every component in the list before any Awake runs, so an Awake can rely on
    // them knowing its neighbours.
    for (GameObject* o : objects)
        for (auto& c : o->components_)
            for (SceneSystem* s : systemOrder_)
                s->onComponentAdded(*c);
    for (GameObject* o : objects) {
        // A component may remove or deactivate things while waking; iterate by index.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // A component attached by an earlier Awake was already woken through onAttached() and
            // must not wake twice.
            if (!c.awoken_) wake(c);
        }
    }
}

void Scene::becameFindable(Component& c) {
    // A watch fires once and is then dropped, so the pointer it holds must stay valid until that
    // happens.
    std::erase_if(missWatches_, [&c](const MissWatch& w) {
        if (!w.is(c)) return false;
        *w.missScene = 0;
        return true;
    });
}

void Scene::wake(Component& c) {
    // Done before Awake, so a lookup made inside Awake can already find this component.
    if (!missWatches_.empty()) becameFindable(c);
    c.awoken_ = true;
    c.order_ = executionOrderOf(c.typeName());
    // Queued before Awake, so components that Awake attaches line up behind this one for Start.
    pendingStart_.push_back(&c);
    c.Awake();
    // Tested after Awake, which may have deactivated or removed its own object; then there is no
    // OnEnable.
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
                scheduler_.stopOwner(c.get());
                if (c->awoken_) c->OnDisable();
            }
        }
        // Systems are told between the two callbacks: after OnDisable when an object goes
        // inactive, before OnEnable when it becomes active, so OnEnable finds them up to date.
        for (SceneSystem* s : systemOrder_)
            s->onActivityChanged(*o, now);
        if (now && !missWatches_.empty())
            for (auto& c : o->components_)
                becameFindable(*c);
        if (now)
            for (auto& c : o->components_)
                if (c->awoken_) c->OnEnable();
    }
}

// Keeps the list sorted by serial even when an older object is renamed: serial 4 joining 2, 5, 9
// lands between 2 and 5.
void Scene::index(LabelIndex& idx, const std::string& key, GameObject& object) {
    if (key.empty()) return;
    auto& list = idx[key];
    // Mostly the newest object, so mostly an append.
    auto at =
        std::upper_bound(list.begin(), list.end(), &object,
                         [](const GameObject* a, const GameObject* b) { return a->serial() < b->serial(); });
    list.insert(at, &object);
}

void Scene::unindex(LabelIndex& idx, const std::string& key, GameObject& object) {
    if (key.empty()) return;
    auto it = idx.find(key);
    if (it == idx.end()) return;
    std::erase(it->second, &object);
    // Dropping the emptied list also ends any reference that named() returned for this key.
    if (it->second.empty()) idx.erase(it);
}

// Runs after the label has changed: the object already carries the new text, so the old key has to
// be passed in.
void Scene::onRelabelled(GameObject& object, ObjectLabel::Kind kind, const std::string& old) {
    LabelIndex& idx = indexOf(kind);
    unindex(idx, old, object);
    index(idx, kind == ObjectLabel::Kind::Name ? object.name.str() : object.tag.str(), object);
}

const std::vector<GameObject*>& Scene::named(const std::string& name) const {
    static const std::vector<GameObject*> none;
    auto it = byName_.find(name);
    return it == byName_.end() ? none : it->second;
}

// Lists are in creation order, so the oldest active object wins.
GameObject* Scene::firstActive(const LabelIndex& idx, const std::string& key) const {
    if (auto it = idx.find(key); it != idx.end())
        for (GameObject* o : it->second)
            if (o->activeInHierarchy_) return o;
    return nullptr;
}

void Scene::addRoot(GameObject* object, int index) {
    // A negative or too large index means last. With three roots, 1 inserts after the first, while
    // -1 and 7 both append.
    if (index < 0 || index > static_cast<int>(roots_.size())) index = static_cast<int>(roots_.size());
    roots_.insert(roots_.begin() + index, object);
}

void Scene::removeRoot(GameObject* object) {
    std::erase(roots_, object);
}

void Scene::remove(GameObject* object, float delaySeconds) {
    if (!object) return; // none: nothing to remove
    // destroyNow() clears the handle while the memory lives on until endFrame() finishes, so an
    // empty handle here means already destroyed.
    if (object->scene_ != this || !object->handle_) {
        reportForeignRemoval(*object);
        return;
    }
    if (delaySeconds > 0) {
        // Nothing is marked yet: the object lives normally until the scheduler calls remove()
        // again without a delay.
        scheduler_.removeLater(object->handle_, delaySeconds);
        return;
    }
    if (object->removing_) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The whole subtree is marked, so runStarts() skips its unstarted components and a child
        // removed later is not queued again. Only the top object is queued, as destroyNow()
        // collects the rest.
        o->removing_ = true;
        for (auto h : o->children_)
            if (auto* c = h.resolve()) stack.push_back(c);
    }
    pendingRemoval_.push_back(object->handle_);
}

void Scene::reportForeignRemoval(const GameObject& object) const {
    // The null test must come first, since the next branch reads the other scene's name.
    std::string why = !object.scene_          ? "belongs to no scene (a template's prototype?)"
                      : object.scene_ != this ? "belongs to scene \"" + object.scene_->name() + "\""
                                              : "is already gone (removed at the end of this frame)";
    log::error("scene \"" + name_ + "\": cannot remove \"" + object.name + "\": it " + why +
               "; nothing was removed");
}

void Scene::destroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        // Pushed in reverse so children pop in their own order, giving parents first, then each
        // child's subtree.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if (auto* c = it->resolve()) stack.push_back(c);
    }
    for (GameObject* o : subtree) {
        if (o->activeInHierarchy_) {
            for (auto& c : o->components_) {
                scheduler_.stopOwner(c.get());
                if (c->awoken_) c->OnDisable();
            }
        }
        for (SceneSystem* s : systemOrder_)
            s->onRemoving(*o);
    }
    for (GameObject* o : subtree)
        for (auto& c : o->components_) {
            // Stops again because inactive objects were passed over above and an OnDisable may
            // have started new sequences.
            scheduler_.stopOwner(c.get());
            if (c->awoken_) c->OnDestroy();
        }
    if (GameObject* p = root.parent()) {
        // Ancestors give up this subtree's watched count while the parent link still leads to
        // them.
        if (root.watchedBelow_ > 0) root.countWatchedAbove(-static_cast<std::int64_t>(root.watchedBelow_));
        std::erase(p->children_, root.handle_);
    } else {
        removeRoot(&root);
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_)
            c->gone_ = true;              // endFrame drops it from the update and start lists in one pass
        // Released only after every OnDestroy, so handles within the subtree still resolve during
        // those calls. The emptied handle is what endFrame() looks for when it sweeps.
        ObjectTable::release(o->handle_); // refs read none from here on
        o->handle_ = {};
    }
    listsHaveGone_ = true;
}

void Scene::endFrame() {
    // OnDestroy may remove more objects; they go in the same pass.
    for (std::size_t i = 0; i < pendingRemoval_.size(); ++i)
        if (GameObject* o = pendingRemoval_[i].resolve()) destroyNow(*o);
    if (listsHaveGone_) {
        // Before the objects go: the lists still point at their components.
        auto gone = [](const Component* c) { return c->gone_; };
        std::erase_if(updateList_, gone);
        std::erase_if(pendingStart_, gone);
        listsHaveGone_ = false;
    }
    if (!pendingRemoval_.empty()) {
        pendingRemoval_.clear();
        // Each affected index list is swept once, however many of its objects went.
        std::vector<std::vector<GameObject*>*> lists;
        for (auto& o : objects_)
            if (!o->handle_)
                for (auto [idx, key] :
                     {std::pair{&byName_, &o->name.str()}, std::pair{&byTag_, &o->tag.str()}})
                    if (auto it = idx->find(*key); it != idx->end()) lists.push_back(&it->second);
        // Sorting brings equal pointers together for unique: fifty removed objects sharing one
        // name add the same list fifty times, yet it is swept once.
        std::sort(lists.begin(), lists.end());
        lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
        for (auto* list : lists)
            std::erase_if(*list, [](const GameObject* o) { return !o->handle_; });
        // Must come last: the list sweep above reads each object's handle, and this frees the
        // objects.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->handle_; });
    }
}

GameObject* Scene::find(const std::string& nameOrPath) const {
    std::size_t slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        // Empty names are not indexed, so they need the scan below.
        if (!nameOrPath.empty()) return firstActive(byName_, nameOrPath);
        for (auto& o : objects_)
            if (o->activeInHierarchy_ && o->name.empty()) return o.get();
        return nullptr;
    }
    // The first part must name a root: "A/B/C" looks for "B/C" under each root called A until one
    // gives an active hit.
    std::string first = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    for (GameObject* r : roots_)
        if (r->name == first)
            if (GameObject* hit = r->findChild(rest); hit && hit->activeInHierarchy_) return hit;
    return nullptr;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    if (!tag.empty()) return firstActive(byTag_, tag);
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag.empty()) return o.get();
    return nullptr;
}

// Returns a copy, so the caller may retag or create objects while walking it.
std::vector<GameObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    if (!tag.empty()) {
        if (auto it = byTag_.find(tag); it != byTag_.end())
            for (GameObject* o : it->second)
                if (o->activeInHierarchy_) out.push_back(o);
        return out;
    }
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag.empty()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::allInHierarchyOrder() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    // Roots are reversed for the same reason as children: with A holding B and C, followed by root
    // D, the result is A, B, C, D.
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
    // Components of inactive objects keep waiting, in their order.
    starting_.clear();
    std::size_t waiting = 0;
    for (Component* c : pendingStart_) {
        if (c->gone_) continue;
        if (c->object_->activeInHierarchy_) {
            starting_.push_back(c);
        } else {
            // Compacts in place; the write position never passes the read position. With b
            // inactive, a, b, c leaves b waiting and sends a and c to starting_.
            pendingStart_[waiting++] = c;
        }
    }
    pendingStart_.resize(waiting);
    if (starting_.empty()) return;
    // Start may create components (they join pendingStart_ for the next frame) but never
    // touches this frame's batch, which is kept apart for that reason.
    std::size_t sorted = updateList_.size();
    for (std::size_t i = 0; i < starting_.size(); ++i) {
        Component* c = starting_[i];
        // An earlier Start in this batch may have removed the object; its component then never
        // starts.
        if (c->object_->removing_ || !c->object_->handle_) continue;
        c->started_ = true;
        c->Start();
        if (c->handlesUpdate_) updateList_.push_back(c);
    }
    // The list stays sorted by execution order, then creation: merge the newcomers in
    // rather than sorting everything again.
    auto mid = updateList_.begin() + static_cast<std::ptrdiff_t>(sorted);
    // Both halves must be sorted before the merge: newcomers 5, -1 become -1, 5, and merging with
    // 0, 10 gives -1, 0, 5, 10.
    std::sort(mid, updateList_.end(), updatesBefore);
    std::inplace_merge(updateList_.begin(), mid, updateList_.end(), updatesBefore);
}

void Scene::runUpdates() {
    // Entries added this frame wait for their Start; removals take effect at the frame's end.
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        // Checked at each component's turn, so one deactivated by an earlier Update this frame is
        // skipped, while one merely marked for removal still runs.
        if (!c->gone_ && c->object_->activeInHierarchy_) c->Update();
    }
}

} // namespace engine
