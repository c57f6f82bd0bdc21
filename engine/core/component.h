// Base class of every behaviour and every piece of engine state attached to a scene object.
//
// Lifecycle, in the order the engine calls it (tests rely on this order):
//   Awake     once, at creation, inside the call that made the object; a scene load first
//             creates all its objects, then runs Awake (and OnEnable) in file order.
//   OnEnable  right after Awake when the object is active, and at every later activation
//             (also when a pool hands the object out again).
//   Start     once, before the component's first Update, at the start of the frame after
//             its creation (deferred while its object is inactive).
//   Update    every frame while the object is active in the hierarchy, by execution order
//             (registered with the type), then by creation order.
//   OnDisable at deactivation and before removal; stops the component's sequences.
//   OnDestroy at the end of the frame in which the object was removed.
// Contact moments (OnTrigger*/OnCollision*) reach every component of both objects; the Stay
// moments only those whose type handles them (decided when the type is registered).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class GameObject;
class Scene;
class Runtime;
class Fields;
class Validator;
struct Input;
struct Time;

// Execution order of a component type (lower runs earlier); types not set run at 0.
void setExecutionOrder(const char* typeName, int order);
int executionOrderOf(const char* typeName);
// Whether a type overrides OnTriggerStay or OnCollisionStay, set by ComponentRegistry::add.
// A type never registered counts as handling them.
void setHandlesStay(const char* typeName, bool handles);
bool handlesStayOf(const char* typeName);
// Whether a type overrides Update, set by ComponentRegistry::add; the scene's update list
// leaves out the others (sprites, colliders, texts: most components). A type never registered
// counts as having one.
void setHandlesUpdate(const char* typeName, bool handles);
bool handlesUpdateOf(const char* typeName);

class Component {
public:
    virtual ~Component() = default;

    virtual const char* typeName() const = 0;
    // A blank instance of the same type, used when a template is copied.
    virtual std::unique_ptr<Component> makeBlank() const = 0;
    // The one list of reflected fields: loads content, clones, remaps refs and dumps state.
    virtual void fields(Fields&) {}
    // Checks what the component needs of its object (children, sibling components) after a
    // load; report problems through the validator so they name the content file.
    virtual void validate(Validator&) const {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(GameObject&) {}
    virtual void OnTriggerStay(GameObject&) {}
    virtual void OnTriggerExit(GameObject&) {}
    virtual void OnCollisionEnter(GameObject&) {}
    virtual void OnCollisionStay(GameObject&) {}
    virtual void OnCollisionExit(GameObject&) {}

    GameObject& gameObject() const { return *object_; }
    Scene& scene() const;
    Runtime& runtime() const;
    const Time& time() const;
    const Input& input() const;

    int executionOrder() const { return order_; }
    std::uint64_t serial() const { return serial_; }
    bool started() const { return started_; }
    bool handlesStay() const { return handlesStay_; }

    // Calls fn after `seconds` of scaled time, unless the object is removed first.
    void invoke(float seconds, std::function<void()> fn);
    template <class T> void invoke(float seconds, void (T::*method)()) {
        T* self = static_cast<T*>(this);
        invoke(seconds, [self, method] { (self->*method)(); });
    }
    // Ends every running sequence of this component.
    void stopAllSequences();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* object_ = nullptr;
    int order_ = 0;
    std::uint64_t serial_ = 0;
    bool started_ = false;
    bool awoken_ = false;
    bool handlesStay_ = true;
    bool handlesUpdate_ = true;
    bool gone_ = false; // its object was destroyed; the scene drops it from its lists
};

} // namespace engine

// Declares the type plumbing of a component class: its registered name and blank factory.
#define ENGINE_COMPONENT(Type) ENGINE_COMPONENT_NAMED(Type, #Type)

// The same for a class whose content name differs from its name in code (a name that stored
// scenes and dumps keep using).
#define ENGINE_COMPONENT_NAMED(Type, Name)                                                                   \
public:                                                                                                      \
    static constexpr const char* kTypeName = Name;                                                           \
    const char* typeName() const override {                                                                  \
        return kTypeName;                                                                                    \
    }                                                                                                        \
    std::unique_ptr<engine::Component> makeBlank() const override {                                          \
        return std::make_unique<Type>();                                                                     \
    }
