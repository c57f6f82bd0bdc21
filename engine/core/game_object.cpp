/*
 * Keeps a tree of scene objects consistent while parents, order, activity, transforms, labels and
 * components change. Parents and children refer to each other by handle, so each step up or down
 * resolves a handle that may yield null. Changes to the tree raise version counters, both
 * process-wide and on the root of the affected tree, which lets caches detect stale results by
 * comparison. The owning scene, when there is one, hears of relabelling, activity changes, watched
 * moves and attached components after the object's own fields are updated.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"
#include "engine/platform/log.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine {

namespace {
// Serials start at 1, leaving 0, the default of `serial_`, to mean "not numbered". These counters
// are plain integers without locking, so objects must be created and changed on one thread.
std::uint64_t nextObjectSerial = 1;
std::uint64_t nextComponentSerial = 1;
std::uint64_t shapeVersion = 1;
std::uint64_t rootListVersion = 1;
std::uint64_t populationCount = 1;
} // namespace

// The new value is stored before the scene is called, and the old one is passed along because it
// can no longer be read from the label. An equal value returns early and triggers no call.
ObjectLabel& ObjectLabel::operator=(std::string value) {
    if (value == value_) return *this;
    std::string old = std::exchange(value_, std::move(value));
    if (Scene* s = owner_.scene()) s->onRelabelled(owner_, kind_, old);
    return *this;
}

std::uint64_t hierarchyVersion() {
    return shapeVersion;
}
std::uint64_t rootsVersion() {
    return rootListVersion;
}
std::uint64_t populationVersion() {
    return populationCount;
}

// Walks up to the root, because tree versions are kept there. It therefore has to run while the
// parent link still points to the tree being counted.
void GameObject::shapeChanged(bool amongRoots, bool activityOnly) {
    ++shapeVersion;
    GameObject* root = this;
    while (GameObject* p = root->parent())
        root = p;
    ++root->treeVersion_;
    if (!activityOnly) ++root->structureVersion_;
    if (amongRoots && root == this) ++rootListVersion;
}

GameObject::GameObject(std::string objectName) : name(*this, ObjectLabel::Kind::Name, std::move(objectName)) {
    handle_ = ObjectTable::add(this);
    serial_ = nextObjectSerial++;
    ++shapeVersion; // its place counts when a scene adopts it
    ++populationCount;
}

// Releasing the handle first makes every remaining handle to this object, including the one in its
// parent's child list, resolve to null. `parent_` tests whether a parent was ever set, while
// `parent()` tests whether it still lives, so an object whose parent is already gone takes neither
// branch.
GameObject::~GameObject() {
    ObjectTable::release(handle_);
    ++shapeVersion;
    ++populationCount;
    // A removed subtree's top still has its live parent; the objects below it go with it.
    if (!parent_)
        ++rootListVersion;
    else if (GameObject* p = parent())
        p->shapeChanged();
}

namespace {

// The objects whose activity one call changed. Handlers of that change may change more
// (OnDisable deactivating a neighbour), so each call borrows a list of its own; lists go back
// with their storage, and a frame that toggles objects allocates nothing.
class ChangedList {
public:
    ChangedList() {
        if (!spare().empty()) {
            list = std::move(spare().back());
            spare().pop_back();
        }
    }
    ~ChangedList() {
        // Clearing keeps the vector's capacity, which is what makes reuse free of allocation. Two
        // nested calls leave two lists here for later.
        list.clear();
        spare().push_back(std::move(list));
    }
    ChangedList(const ChangedList&) = delete;
    std::vector<GameObject*> list;

private:
    static std::vector<std::vector<GameObject*>>& spare() {
        thread_local std::vector<std::vector<GameObject*>> lists;
        return lists;
    }
};

} // namespace

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    shapeChanged(true, true);
    GameObject* p = parent();
    ChangedList changed;
    // The whole subtree is updated before the scene hears of it, so handlers never see it half
    // switched.
    updateActiveInHierarchy(p ? p->activeInHierarchy_ : true, changed.list);
    if (scene_ && !changed.list.empty()) scene_->onActivityChanged(changed.list);
}

void GameObject::watchTransform(void* token) {
    // Only a switch between null and non-null alters the counts; replacing one token with another
    // leaves them as they are.
    if ((token != nullptr) != (watchToken_ != nullptr)) {
        std::int64_t delta = token ? 1 : -1;
        watchedBelow_ = static_cast<std::uint32_t>(watchedBelow_ + delta);
        countWatchedAbove(delta);
    }
    watchToken_ = token;
}

void GameObject::countWatchedAbove(std::int64_t delta) {
    for (GameObject* p = parent(); p; p = p->parent())
        p->watchedBelow_ = static_cast<std::uint32_t>(p->watchedBelow_ + delta);
}

void GameObject::watchedWritten() {
    // `moved_` keeps the object from being listed twice, however many transform writes follow.
    if (watchedBelow_ == 0 || moved_ || !scene_) return;
    moved_ = true;
    scene_->onMoved(*this);
}

void GameObject::updateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && active_;
    // Under an inactive parent, `setActive(true)` changes `active_` but stops here, as the
    // effective state remains false.
    if (now == activeInHierarchy_) return; // children keep their state too
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (auto h : children_)
        if (auto* c = h.resolve()) c->updateActiveInHierarchy(now, changed);
}

// Applies scale, then rotation, then translation at each level up. With scale 2, rotation 90 and
// position (5,0,0), local (1,0,0) becomes (2,0,0), (0,2,0), then (5,2,0).
Vec3 GameObject::toWorld(Vec3 local) const {
    const Vec3& s = localScale;
    Vec3 scaled{local.x * s.x, local.y * s.y, local.z * s.z};
    Vec3 inParent = rotateZ(scaled, localRotation) + localPosition.get();
    GameObject* p = parent();
    return p ? p->toWorld(inParent) : inParent;
}

// Undoes `toWorld` from the root downwards, in reverse order. Near-zero scales are replaced by
// 1e-12 so the division stays defined.
Vec3 GameObject::toLocal(Vec3 world) const {
    GameObject* p = parent();
    Vec3 inParent = p ? p->toLocal(world) : world;
    Vec3 v = rotateZ(inParent - localPosition.get(), -localRotation);
    const Vec3& s = localScale;
    auto safe = [](float f) { return std::abs(f) < 1e-12f ? 1e-12f : f; };
    return {v.x / safe(s.x), v.y / safe(s.y), v.z / safe(s.z)};
}

Vec3 GameObject::positionInParent() const {
    GameObject* p = parent();
    return p ? p->toWorld(localPosition) : localPosition.get();
}

void GameObject::setPosition(Vec3 world) {
    GameObject* p = parent();
    localPosition = p ? p->toLocal(world) : world;
}

float GameObject::rotationInParent() const {
    GameObject* p = parent();
    if (!p) return localRotation.get();
    // Under a mirrored parent (one axis flipped) a child's own turn reads the other way round.
    Vec3 ps = p->lossyScale();
    // Flipping both axes equals a half turn and keeps the direction. With parent rotation 30 and
    // child rotation 10, scale (-1,1) gives 20 and (-1,-1) gives 40.
    bool mirrored = (ps.x < 0) != (ps.y < 0);
    return p->rotation() + (mirrored ? -localRotation : localRotation);
}

Vec3 GameObject::lossyScaleInParent() const {
    GameObject* p = parent();
    Vec3 s = localScale.get();
    if (p) {
        Vec3 ps = p->lossyScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPosition) {
    GameObject* old = parent();
    if (old == newParent) return;
    for (GameObject* a = newParent; a; a = a->parent())
        if (a == this) {
            // Refusing a cycle keeps the tree a tree.
            log::error("setParent: cannot put \"" + path() + "\" under \"" + newParent->path() +
                       "\", which is " + (newParent == this ? "itself" : "one of its own children") +
                       "; the hierarchy is unchanged");
            return;
        }
    shapeChanged(true); // the tree it leaves
    // Read before the link changes, since it depends on the old ancestors. Only position can be
    // preserved; local rotation and scale stay as they are.
    Vec3 world = position();
    // Takes this subtree's count off the old ancestors while `parent()` still reaches them; the
    // matching addition follows the relink.
    if (watchedBelow_ > 0) countWatchedAbove(-static_cast<std::int64_t>(watchedBelow_));
    if (old) {
        std::erase(old->children_, handle_);
    } else if (scene_) {
        scene_->removeRoot(this);
    }
    parent_ = newParent ? newParent->handle_ : ObjectHandle{};
    if (newParent) {
        newParent->children_.push_back(handle_);
    } else if (scene_) {
        scene_->addRoot(this);
    }
    if (watchedBelow_ > 0) countWatchedAbove(watchedBelow_);
    if (keepWorldPosition) setPosition(world);
    watchedWritten();   // its world transform follows the new parent's
    shapeChanged(true); // the tree it joins
    ChangedList changed;
    updateActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true, changed.list);
    if (scene_ && !changed.list.empty()) scene_->onActivityChanged(changed.list);
}

GameObject* GameObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].resolve() : nullptr;
}

// Skips handles that no longer resolve, so the result can be shorter than `childCount()`.
std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (auto h : children_)
        if (auto* c = h.resolve()) out.push_back(c);
    return out;
}

int GameObject::siblingIndex() const {
    if (GameObject* p = parent()) {
        auto it = std::find(p->children_.begin(), p->children_.end(), handle_);
        return static_cast<int>(it - p->children_.begin());
    }
    if (scene_) {
        auto& r = scene_->roots();
        return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
    }
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    // Where the object would land; a call that leaves it in place (a "stay on top" every
    // frame) changes nothing, so the caches of hierarchy walks stay.
    int now = siblingIndex();
    int count = 0;
    if (GameObject* p = parent())
        count = static_cast<int>(p->children_.size());
    else if (scene_)
        count = static_cast<int>(scene_->roots().size());
    // A negative index means first among children but last among roots: with three siblings, -1
    // lands at 0 or at 2.
    int lands = parent() ? std::clamp(index, 0, count - 1) : index < 0 || index >= count ? count - 1 : index;
    if (count > 0 && lands == now) return;
    shapeChanged(true);
    if (GameObject* p = parent()) {
        auto& list = p->children_;
        std::erase(list, handle_);
        // The list is one shorter after the erase, so its size is a valid index meaning "append".
        // Moving A to 2 in A,B,C gives B,C, then B,C,A.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, handle_);
    } else if (scene_) {
        scene_->removeRoot(this);
        scene_->addRoot(this, index);
    }
}

void GameObject::setAsLastSibling() {
    setSiblingIndex(1 << 30);
}

// Each pass matches one name among direct children, taking the first match. "body/sprite" looks
// for "body", then continues at offset 5 for "sprite".
GameObject* GameObject::findChild(const std::string& path) const {
    const GameObject* at = this;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto h : at->children_)
            if (auto* c = h.resolve(); c && c->name == part) {
                next = c;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    GameObject* p = parent();
    return p ? p->path() + "/" + name : name;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    // The reference survives the later move, which transfers ownership without relocating the
    // component. The pointer must not be null.
    Component& c = *component;
    c.object_ = this;
    c.serial_ = nextComponentSerial++;
    c.handlesStay_ = handlesStayOf(c.typeName());
    c.handlesUpdate_ = handlesUpdateOf(c.typeName());
    if (c.handlesStay_) ++stayHandlers_;
    shapeChanged();
    ++populationCount;
    components_.push_back(std::move(component));
    componentCache_.clear(); // a remembered "none" may be this one now
    // Called last, so the scene finds the component already listed and the lookup cache cleared.
    if (scene_) scene_->onAttached(*this, c);
    return c;
}

Component* GameObject::componentByType(const std::string& type) const {
    for (auto& c : components_)
        if (type == c->typeName()) return c.get();
    return nullptr;
}

} // namespace engine
