/*
 * Turns live objects into JSON by running each component's own field list in dump mode, so a newly
 * listed field appears without a change here. dumpScene writes the clock values, then a flat list
 * with one dumpObject result per object; nesting shows only through the parent ids.
 */
#include "engine/content/dump.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

Json dumpObject(const GameObject& o) {
    Json j;
    j["id"] = o.serial();
    j["name"] = o.name;
    j["tag"] = o.tag;
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    Vec3 p = o.position();
    j["position"] = Json::array({p.x, p.y, p.z});
    j["scale"] = Json::array({o.localScale.x, o.localScale.y, o.localScale.z});
    j["rotation"] = o.localRotation.get();
    j["path"] = o.path();
    GameObject* parent = o.parent();
    j["parent"] = parent ? Json(parent->serial()) : Json(nullptr);
    Json comps = Json::object();
    for (auto& c : o.components()) {
        Json fields = Json::object();
        // The dumper keeps a pointer to `fields`, so that is moved into `comps` only after the
        // component has written everything.
        Fields d = Fields::dumper(fields);
        c->fields(d);
        // Two components of one type on an object keep both entries apart.
        std::string key = c->typeName();
        // Three components of type Mover become "Mover", "Mover#2" and "Mover#3".
        for (int n = 2; comps.contains(key); ++n)
            key = std::string(c->typeName()) + "#" + std::to_string(n);
        comps[key] = std::move(fields);
    }
    j["components"] = std::move(comps);
    return j;
}

Json dumpScene(const Scene& scene, const Time& time) {
    Json j;
    j["scene"] = scene.name();
    j["frame"] = time.frameCount;
    j["time"] = time.time;
    j["realTime"] = time.unscaledTime;
    j["timeScale"] = time.timeScale;
    Json objects = Json::array();
    for (GameObject* o : scene.allInHierarchyOrder())
        objects.push_back(dumpObject(*o));
    j["objects"] = std::move(objects);
    return j;
}

} // namespace engine
