// Animation state driven by bool flags (a clip loops while its flag is true) and triggers
// (a clip plays once, then the default state returns). Rules read and set this state;
// clip playback lives with the clips.
#pragma once

#include <map>
#include <string>

#include "engine/content/fields.h"

namespace engine {

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    std::map<std::string, bool> flags;
    std::map<std::string, int> triggers; // times each trigger was fired
    std::string lastTrigger;

    void SetBool(const std::string& name, bool value) { flags[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = flags.find(name);
        return it != flags.end() && it->second;
    }
    void SetTrigger(const std::string& name) {
        ++triggers[name];
        lastTrigger = name;
    }
    int triggerCount(const std::string& name) const {
        auto it = triggers.find(name);
        return it == triggers.end() ? 0 : it->second;
    }

    void fields(Fields& f) override { f("flags", flags)("triggers", triggers)("lastTrigger", lastTrigger); }
};

} // namespace engine
