// The pool of short-lived copies: bullets and damage popups are handed out and taken back
// instead of being made and removed each time. Each template has a first-in-first-out queue of
// inactive copies, keyed by the template's name; a copy's key is its name with every "(Clone)"
// taken out, which is the same for every copy the pool made.
//
// In the scene the copies of a template hang under a group named after it followed by "Pool":
// for a template with a UI text (the popups) the group is the first child of "Canvas", for any
// other it is a child of the root object "ObjectPool", the object that carries this component.
// That object is made on first use when the scene has none.
#pragma once

#include "engine/content/fields.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class ObjectPool : public engine::Component {
    ENGINE_COMPONENT(ObjectPool)
public:
    // The scene's pool; made (on a new root object "ObjectPool") when the scene has none.
    static ObjectPool* Instance();

    std::map<std::string, std::vector<engine::Ref<>>> objectPool;
    engine::Ref<> pool;

    // A queue keeps at most this many inactive copies; a copy handed back to a full queue is
    // removed.
    static constexpr std::size_t kMaxQueued = 50;
    // A copy handed out in place of one removed while it waited goes after this long.
    static constexpr float kStrayLifetime = 3;

    // An active copy of the template: the oldest waiting one, or a new one. Null for a missing
    // template.
    engine::GameObject* GetObject(const engine::TemplateRef& tmpl);
    // Takes a copy back: it turns inactive and waits in its queue, or is removed when the queue
    // is full. A copy that already waits is left as it is.
    void PushObject(engine::GameObject& object);

    // The queue key of a copy: its name with every "(Clone)" removed.
    static std::string keyOf(const std::string& name);

    void fields(engine::Fields& f) override { f("objectPool", objectPool)("pool", pool); }

private:
    engine::GameObject& groupFor(const engine::GameObject& prototype, const std::string& key);
    static engine::Ref<ObjectPool> instance;
};

} // namespace game
