/*
 * Turns the JSON dump of a match into a MatchRecord. readDumpFile loads and parses the text, then
 * hands it to readDump, which searches the object list for components by type name and pulls their
 * fields through small typed readers. Those readers throw with the component and field in the
 * message, and readDumpFile turns that into the record's error text. Order matters inside
 * readDump: the calendar sets the match length first, and the statistics, where the dump has them,
 * may then replace it.
 */
#include "match_record.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace balance {
namespace {

using nlohmann::json;

// The component `type` of the first object that carries one, or null.
const json* findComponent(const json& objects, const char* type) {
    // Objects without a "components" object are passed over, not rejected. The result points into
    // the dump itself, so it is valid only while the dump lives unchanged.
    for (const auto& object : objects) {
        auto components = object.find("components");
        if (components == object.end() || !components->is_object()) continue;
        auto found = components->find(type);
        if (found != components->end()) return &*found;
    }
    return nullptr;
}

// Turns the null of findComponent into an exception, for components a record cannot do without.
const json& requireComponent(const json& objects, const char* type) {
    const json* c = findComponent(objects, type);
    if (!c) throw std::runtime_error(std::string("no object carries ") + type);
    return *c;
}

// `type` serves only the error message, so a caller may pass any label, such as "dump" or an
// indexed timeline entry.
const json& field(const json& component, const char* type, const char* name) {
    auto found = component.find(name);
    if (found == component.end()) throw std::runtime_error(std::string(type) + "." + name + " is missing");
    return *found;
}

double number(const json& component, const char* type, const char* name) {
    const json& v = field(component, type, name);
    if (!v.is_number()) throw std::runtime_error(std::string(type) + "." + name + " is not a number");
    return v.get<double>();
}

// A value written as 12.0 is a floating-point number to the JSON library and is refused here,
// where get<int> alone would convert it.
int integer(const json& component, const char* type, const char* name) {
    const json& v = field(component, type, name);
    if (!v.is_number_integer())
        throw std::runtime_error(std::string(type) + "." + name + " is not an integer");
    return v.get<int>();
}

bool flag(const json& component, const char* type, const char* name) {
    const json& v = field(component, type, name);
    if (!v.is_boolean()) throw std::runtime_error(std::string(type) + "." + name + " is not true or false");
    return v.get<bool>();
}

const json& array(const json& component, const char* type, const char* name) {
    const json& v = field(component, type, name);
    if (!v.is_array()) throw std::runtime_error(std::string(type) + "." + name + " is not a list");
    return v;
}

// Expects r.length to hold the calendar's clock already, because an unfinished match leaves it
// untouched.
void readStats(const json& stats, MatchRecord& r) {
    const char* t = "MatchStats";
    r.coinsEarned = integer(stats, t, "coinsEarned");
    r.coinsSpent = integer(stats, t, "coinsSpent");
    r.kills = integer(stats, t, "enemiesDefeated");
    r.bosses = integer(stats, t, "bossesBeaten");
    r.cropsGrown = integer(stats, t, "cropsGrown");
    r.cropsMerged = integer(stats, t, "cropsMerged");
    r.cropsLost = integer(stats, t, "cropsLost");
    const json& kinds = field(stats, t, "kindsBought");
    if (!kinds.is_object()) throw std::runtime_error("MatchStats.kindsBought is not an object");
    for (const auto& [kind, count] : kinds.items()) {
        if (!count.is_number_integer())
            throw std::runtime_error("MatchStats.kindsBought." + kind + " is not an integer");
        r.kindsBought[kind] = count.get<int>();
    }
    const json& outcome = field(stats, t, "outcome");
    if (!outcome.is_string()) throw std::runtime_error("MatchStats.outcome is not a string");
    const std::string o = outcome.get<std::string>();
    if (o == "won") {
        r.outcome = "win";
    } else if (o == "lost") {
        r.outcome = "loss";
    } else if (o.empty()) {
        r.outcome = "none";
    } else {
        throw std::runtime_error("MatchStats.outcome is \"" + o + "\", expected \"won\", \"lost\" or \"\"");
    }
    // outcomeTime is read only for a decided match, so a dump with an empty outcome may lack it.
    if (r.outcome != "none") r.length = number(stats, t, "outcomeTime");
    int index = 0;
    for (const auto& s : array(stats, t, "timeline")) {
        // Keeps the label alive for the c_str() calls below. A bad year in the third sample is
        // reported as "MatchStats.timeline[2].year".
        const std::string where = "MatchStats.timeline[" + std::to_string(index++) + "]";
        if (!s.is_object()) throw std::runtime_error(where + " is not an object");
        Sample sample;
        sample.time = number(s, where.c_str(), "time");
        sample.year = integer(s, where.c_str(), "year");
        sample.term = integer(s, where.c_str(), "term");
        sample.coin = integer(s, where.c_str(), "coin");
        sample.enemies = integer(s, where.c_str(), "enemies");
        sample.crops = integer(s, where.c_str(), "crops");
        r.timeline.push_back(sample);
    }
}

} // namespace

MatchRecord readDump(const json& dump) {
    if (!dump.is_object()) throw std::runtime_error("the dump is not a JSON object");
    auto objects = dump.find("objects");
    if (objects == dump.end() || !objects->is_array())
        throw std::runtime_error("the dump has no \"objects\" list");
    MatchRecord r;
    r.simulated = number(dump, "dump", "time");

    // The purse and the outcome are components of the hand; older dumps keep their fields on
    // the hand ("MouseCtrl") itself.
    const json* purse = findComponent(*objects, "Purse");
    // Purse and Outcome fall back to MouseCtrl independently of each other, and each label follows
    // the component really read, so that errors name the right one.
    const json* outcome = findComponent(*objects, "Outcome");
    const char* purseName = purse ? "Purse" : "MouseCtrl";
    const char* outcomeName = outcome ? "Outcome" : "MouseCtrl";
    if (!purse) purse = &requireComponent(*objects, "MouseCtrl");
    if (!outcome) outcome = &requireComponent(*objects, "MouseCtrl");
    const json& calendar = requireComponent(*objects, "SeasonCtrl");
    const json& spawner = requireComponent(*objects, "EnemyIns");
    r.finalCoin = integer(*purse, purseName, "coin");
    r.year = integer(calendar, "SeasonCtrl", "year");
    r.terms = integer(calendar, "SeasonCtrl", "terms");
    // terms counts from 1 across the whole match: 24 gives 24, 25 gives 1 and 50 gives 2. With no
    // term begun the result is 0.
    r.termOfYear = r.terms > 0 ? (r.terms - 1) % 24 + 1 : 0;
    // The calendar stops with the match, so its clock is the match length.
    r.length = number(calendar, "SeasonCtrl", "gameTimer");

    // The statistics win over the flags when both are there. Without them, and with isOver false,
    // the outcome stays "none".
    if (const json* stats = findComponent(*objects, "MatchStats")) {
        readStats(*stats, r);
    } else if (flag(*outcome, outcomeName, "isOver")) {
        // Without the counters the outcome follows from the win rule: the last wave released
        // and every boss of it gone; any other end is a loss.
        const bool won = flag(spawner, "EnemyIns", "isEnd") && array(spawner, "EnemyIns", "_boss").empty();
        // _boss is looked at only when isEnd is true, so a match that ended earlier is a loss even
        // if that list is absent.
        r.outcome = won ? "win" : "loss";
    }
    return r;
}

MatchRecord readDumpFile(const std::string& path) {
    MatchRecord r;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = "no dump written (" + path + ")";
        return r;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) {
        r.error = "empty dump (" + path + ")";
        return r;
    }
    // readDump fills a record of its own, so after an exception `r` carries the error and no
    // half-read figures.
    try {
        return readDump(json::parse(text.str()));
    } catch (const json::exception& e) {
        // json::exception does not derive from std::runtime_error, so it needs its own handler;
        // syntax errors from the parser arrive here.
        r.error = "malformed dump " + path + ": " + e.what();
    } catch (const std::runtime_error& e) {
        r.error = "bad dump " + path + ": " + e.what();
    }
    return r;
}

} // namespace balance
