// The set of touching collider pairs, and delivery of contact moments to components.
//
// Pairs are keyed by the colliders' component serials, which are never reused in a run, so a
// pair cannot be mistaken for one between objects made later in the same memory.
#pragma once

#include "engine/core/object_handle.h"

#include <compare>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;

struct TouchKey {
    std::uint64_t low = 0, high = 0; // serials of the two colliders, low < high
    auto operator<=>(const TouchKey&) const = default;
};

// One pair of colliders in contact, held by key and object handles only, so a pair outliving
// its objects reads as gone instead of pointing at freed components.
struct Touch {
    TouchKey key;
    ObjectHandle objectA, objectB; // objectA carries the collider with the lower serial
    bool trigger = false;
    std::uint32_t slot = 0; // where the set keeps it, as reported by update(); a lookup hint

    static Touch between(Collider& first, Collider& second, bool trigger);
    bool involves(ObjectHandle object) const { return objectA == object || objectB == object; }
    bool involves(std::uint64_t colliderSerial) const {
        return key.low == colliderSerial || key.high == colliderSerial;
    }
};

enum class ContactPhase { Enter, Stay, Exit };

// Calls the contact moment on every component of both objects, each with the other object
// (Stay only on components that handle it).
// Handlers may add components, deactivate or remove objects: each call looks its objects up
// again by handle and stops once either is gone.
void sendContact(const Touch& touch, ContactPhase phase);

// The touching pairs, in key order, kept up to date from the begin / end events Box2D raises
// during a step. A pair found entering by a step waits in the set until its enter event goes
// out (begin); ending contacts before then drops it without an exit, so nobody hears a pair's
// exit before its enter.
class ContactSet {
public:
    struct Event {
        Touch touch;
        bool begin = false;
    };
    struct Changes {
        std::vector<Touch> exits, enters; // each in key order
    };

    // Applies a step's events, in the order Box2D raised them: a pair's last event says
    // whether it touches after the step. A pair that ended and began again (its fixture was
    // rebuilt) goes on, unless it changed between trigger and solid. Sorts `events`. The
    // result stays valid until the next apply.
    const Changes& apply(std::vector<Event>& events);
    // Marks an entering pair as begun; false when it was ended before its enter went out.
    bool begin(const Touch& touch);
    // True for a begun pair.
    bool contains(const Touch& touch) const { return contains(touch.key, touch.slot); }
    bool contains(const TouchKey& key, std::size_t hint = 0) const;
    std::size_t size() const { return begun_; }

    template <class F> void forEachBegun(F f) const {
        for (const Entry& e : pairs_)
            if (e.begun) f(e.touch);
    }

    // Takes every matching pair out of the set; appends the begun ones to `out`, in key order.
    template <class Pred> void takeIf(Pred pred, std::vector<Touch>& out) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            if (!pred(pairs_[i].touch)) {
                if (kept != i) pairs_[kept] = pairs_[i];
                ++kept;
            } else if (pairs_[i].begun) {
                out.push_back(pairs_[i].touch);
                --begun_;
            }
        }
        pairs_.resize(kept);
    }

private:
    struct Entry {
        Touch touch;
        bool begun = false;
    };
    // The hint saves the search while no pair was taken out since apply().
    const Entry* find(const TouchKey& key, std::size_t hint) const;
    std::vector<Entry> pairs_; // sorted by key
    std::vector<Entry> next_;  // the merge's output, kept for its storage
    Changes changes_;
    std::size_t begun_ = 0;
};

} // namespace engine
