// A scene object: name, tag, active flag, transform, parent, ordered children, components.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_handle.h"
#include "engine/core/object_label.h"
#include "engine/core/watched.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

// Counts changes to the shape of every scene: objects made or gone, parents, sibling order,
// activity and attached components. Caches of hierarchy walks (the canvas, the draw list)
// compare it to know when to walk again. One count for the whole process, so it can only
// ever say "changed" too often, never too rarely.
std::uint64_t hierarchyVersion();
// Counts changes to the scenes' lists of roots: a root made, gone, moved in the root order or
// (de)activated, an object becoming a root or ceasing to be one. With a root's treeVersion()
// it tells whether one tree changed while others did (the canvas while enemies come and go).
std::uint64_t rootsVersion();
// Counts objects made and gone and components attached, in every scene: while it stands, the
// components of a type in a scene are the same ones, in the same order (active or not).
std::uint64_t populationVersion();

class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectHandle handle() const { return handle_; }
    // Unique within the run; what dumps print as the object's id.
    std::uint64_t serial() const { return serial_; }
    Scene* scene() const { return scene_; }
    // True from the frame's removal call until the object is gone at the end of the frame.
    bool removing() const { return removing_; }
    // On a root: counts changes to the shape of its tree (see hierarchyVersion).
    std::uint64_t treeVersion() const { return treeVersion_; }
    // On a root: counts the changes to its tree that treeVersion counts, but for (de)activations.
    std::uint64_t structureVersion() const { return structureVersion_; }

    // Written like strings; the scene's lookups by name and tag follow every write.
    ObjectLabel name{*this, ObjectLabel::Kind::Name};
    ObjectLabel tag{*this, ObjectLabel::Kind::Tag};
    // Template this object was copied from (empty for scene objects and template roots' parts).
    std::string templateName;

    // --- activity
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- transform (local values; z rotation in degrees). Written whole, like plain values
    // (`localScale = {2, 2, 1}`); each write that changes one tells the scene when someone
    // watches this object or one below it (watchTransform).
    Watched<Vec3, GameObject> localPosition{*this};
    Watched<Vec3, GameObject> localScale{*this, {1, 1, 1}};
    Watched<float, GameObject> localRotation{*this};

    // World values; a root object's are its local ones, read without a walk.
    Vec3 position() const { return parent_ ? positionInParent() : localPosition.get(); }
    void setPosition(Vec3 world);
    float rotation() const { return parent_ ? rotationInParent() : localRotation.get(); }
    Vec3 lossyScale() const { return parent_ ? lossyScaleInParent() : localScale.get(); }
    Vec3 right() const { return rotateZ({1, 0, 0}, rotation()); }
    // Converts a world point into this object's local space, and back.
    Vec3 toLocal(Vec3 world) const;
    Vec3 toWorld(Vec3 local) const;

    // --- transform watching. A watcher (the physics world, for objects with bodies) marks the
    // objects whose world transform it follows, with a token of its own. Then a write to the
    // transform of such an object or of any object above it, or a new parent, puts the written
    // object once in its scene's list of moved objects (Scene::takeMoved); the watcher walks
    // the moved objects' subtrees, where watchedBelow() says whether anything below is
    // watched. Objects nobody watches, above or below, report nothing. Null stops watching.
    void watchTransform(void* token);
    void* transformWatcher() const { return watchToken_; }
    // Watched objects in this subtree, this one included.
    std::uint32_t watchedBelow() const { return watchedBelow_; }

    // --- hierarchy
    GameObject* parent() const { return parent_.resolve(); }
    void setParent(GameObject* parent, bool keepWorldPosition = false);
    std::size_t childCount() const { return children_.size(); }
    // Null when index is out of range, so a missing child reads as none.
    GameObject* child(std::size_t index) const;
    std::vector<GameObject*> children() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    // Finds a descendant by a slash-separated path of names ("body/sprite").
    GameObject* findChild(const std::string& path) const;
    std::string path() const;

    // --- components
    // The first component that is a T. Answers (none included) are remembered per type until
    // a component is attached, so scripts may ask every frame.
    template <class T> T* getComponent() const {
        const void* type = &kTypeKey<T>;
        for (const CachedComponent& e : componentCache_)
            if (e.type == type) return static_cast<T*>(e.component);
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                break;
            }
        componentCache_.push_back({type, found});
        return found;
    }
    template <class T> T* getComponentInChildren() const;
    template <class T> T& addComponent() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* componentByType(const std::string& typeName) const;
    // True when a component here handles the contact Stay moments.
    bool hearsStay() const { return stayHandlers_ > 0; }

private:
    friend class Scene;
    friend class Library;
    friend class ObjectLabel;
    template <class, class> friend class Watched;
    void watchedWritten(); // a transform write changed a value
    // Adds `delta` to the watched counts of this object's ancestors.
    void countWatchedAbove(std::int64_t delta);
    void updateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);
    // Counts a change to this object's place, activity or components for the caches that
    // walk the hierarchy; `amongRoots`: a change to its place or activity, which on a root
    // changes the list of roots too.
    void shapeChanged(bool amongRoots = false, bool activityOnly = false);
    Vec3 positionInParent() const;
    float rotationInParent() const;
    Vec3 lossyScaleInParent() const;

    template <class T> static inline const char kTypeKey = 0; // one address per type
    struct CachedComponent {
        const void* type;
        void* component; // a T*, or null for "none"
    };
    mutable std::vector<CachedComponent> componentCache_;

    ObjectHandle handle_;
    std::uint64_t serial_ = 0;
    Scene* scene_ = nullptr;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool removing_ = false;
    bool building_ = false; // created quietly by content; woken later by Scene::awaken
    std::uint64_t treeVersion_ = 0;
    std::uint64_t structureVersion_ = 0;
    ObjectHandle parent_;
    std::vector<ObjectHandle> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int stayHandlers_ = 0;
    void* watchToken_ = nullptr;
    std::uint32_t watchedBelow_ = 0;
    bool moved_ = false; // in the scene's list of moved objects
};

template <class T> T* GameObject::getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto h : children_)
        if (auto* c = h.resolve())
            if (auto* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
}

} // namespace engine
