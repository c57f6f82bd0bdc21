// A scene: owns its objects, runs their lifecycle, finds them, and keeps the per-scene
// services (scheduler, physics, tweens). Removal takes effect at the end of the frame.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene_system.h"
#include "engine/core/scheduler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Unique within the run, so a later scene at the same address is never mistaken for this.
    std::uint64_t serial() const { return serial_; }

    // A remembered "this scene has none" (sceneInstance): the scene sets *missScene to 0 as
    // soon as a component for which `is` holds is attached or its object activated, so the
    // next lookup searches again. Objects that hold nothing of the kind cost no new search.
    using InstanceTest = bool (*)(const Component&);
    void watchMiss(std::uint64_t* missScene, InstanceTest is) { missWatches_.push_back({missScene, is}); }

    // Presentation wishes of the scene, honoured by the window backend.
    bool hideCursor = false;       // hide the system pointer (the game draws its own hand)
    bool pauseOnFocusLoss = false; // time scale 0 while the window has no focus
    Runtime& runtime() const { return runtime_; }
    Scheduler& scheduler() { return scheduler_; }

    // --- creation. A created object is part of the scene at once; its components wake when
    // attached. Trees built by content are created quietly and woken together by awaken().
    GameObject& create(const std::string& name, GameObject* parent = nullptr);
    GameObject& createQuiet(const std::string& name, GameObject* parent = nullptr);
    // Runs Awake, then OnEnable for active ones, in the given order (a load's file order).
    void awaken(const std::vector<GameObject*>& objects);

    // --- removal
    void remove(GameObject* object, float delaySeconds = 0);
    void endFrame();

    // --- lookups: active objects only unless asked otherwise. An object removed this frame
    // is still found until the frame ends, like every other reader sees it.
    GameObject* find(const std::string& nameOrPath) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (includeInactive || o->activeInHierarchy())
                if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (includeInactive || o->activeInHierarchy())
                if (auto* c = o->getComponent<T>()) out.push_back(c);
        return out;
    }
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every object with this name, inactive ones included, in creation order (empty: none).
    const std::vector<GameObject*>& named(const std::string& name) const;
    // Every object, in creation order, inactive ones included.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Every object in hierarchy order (roots in order, each followed by its subtree).
    std::vector<GameObject*> allInHierarchyOrder() const;
    std::size_t objectCount() const { return objects_.size(); }

    // --- frame steps
    void runStarts();
    void runUpdates();

    // --- systems
    template <class T> T* system() const {
        // By a small per-type number rather than a hash of the type's name: rules ask for
        // systems every frame.
        std::size_t slot = systemSlot<T>();
        return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
    }
    const std::vector<SceneSystem*>& systems() const { return systemOrder_; }
    template <class T, class... A> T& addSystem(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        systems_[std::type_index(typeid(T))] = std::move(owned);
        systemOrder_.push_back(&ref);
        std::size_t slot = systemSlot<T>();
        if (systemsBySlot_.size() <= slot) systemsBySlot_.resize(slot + 1, nullptr);
        systemsBySlot_[slot] = &ref;
        return ref;
    }

    // Called by GameObject.
    void onAttached(GameObject& object, Component& component);
    void onActivityChanged(const std::vector<GameObject*>& changed);
    void addRoot(GameObject* object, int index = -1);
    void removeRoot(GameObject* object);
    // Called by ObjectLabel.
    void onRelabelled(GameObject& object, ObjectLabel::Kind kind, const std::string& old);
    // Called by GameObject: a transform write on an object with something watched at or below it.
    void onMoved(GameObject& object) { moved_.push_back(object.handle()); }

    // Hands each object moved since the last call to f (once, in the order they were first
    // written; objects gone since are left out) and empties the list. See watchTransform.
    template <class F> void takeMoved(F f) {
        // f may move objects again (a body written back); those wait for the next call.
        takingMoved_.swap(moved_);
        for (ObjectHandle h : takingMoved_)
            if (GameObject* o = h.resolve()) {
                o->moved_ = false;
                f(*o);
            }
        takingMoved_.clear();
    }

private:
    GameObject& adopt(std::unique_ptr<GameObject> object, GameObject* parent);
    // Objects by name and by tag, each list in creation order; objects removed this frame stay
    // in until it ends, like everywhere else. Empty names and tags are not indexed.
    using LabelIndex = std::unordered_map<std::string, std::vector<GameObject*>>;
    LabelIndex& indexOf(ObjectLabel::Kind kind) { return kind == ObjectLabel::Kind::Name ? byName_ : byTag_; }
    void index(LabelIndex& index, const std::string& key, GameObject& object);
    void unindex(LabelIndex& index, const std::string& key, GameObject& object);
    GameObject* firstActive(const LabelIndex& index, const std::string& key) const;
    void wake(Component& c);
    void destroyNow(GameObject& object);
    void reportForeignRemoval(const GameObject& object) const;

    Runtime& runtime_;
    std::string name_;
    std::uint64_t serial_ = 0;
    struct MissWatch {
        std::uint64_t* missScene;
        InstanceTest is;
    };
    std::vector<MissWatch> missWatches_;
    void becameFindable(Component& c);
    Scheduler scheduler_;
    std::vector<std::unique_ptr<GameObject>> objects_; // creation order
    std::vector<Component*> updateList_;               // started components with an Update, sorted
    std::vector<Component*> pendingStart_;
    std::vector<Component*> starting_; // this frame's ready ones, kept for its storage
    bool listsHaveGone_ = false;       // removals left entries to drop from the two lists above
    std::vector<ObjectHandle> pendingRemoval_;
    std::vector<ObjectHandle> moved_, takingMoved_; // two, so each keeps its storage
    std::vector<GameObject*> roots_;
    LabelIndex byName_, byTag_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
    std::vector<SceneSystem*> systemsBySlot_; // by systemSlot<T>()
    static std::size_t nextSystemSlot();
    template <class T> static std::size_t systemSlot() {
        static const std::size_t slot = nextSystemSlot();
        return slot;
    }
    bool destroying_ = false;
};

} // namespace engine
