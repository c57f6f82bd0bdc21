/*
 * Keeps the touching pairs sorted by key and calls the matching handlers on both objects. Each
 * step's events are merged into that list by apply, which reports exits and enters. A reported
 * enter counts as touching only after begin has accepted it, so the caller must call begin before
 * sending the enter.
 */
#include "engine/physics/contacts.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

#include <algorithm>

namespace engine {

namespace {

void call(Component& c, GameObject& other, bool trigger, ContactPhase phase) {
    switch (phase) {
    case ContactPhase::Enter:
        trigger ? c.OnTriggerEnter(other) : c.OnCollisionEnter(other);
        break;
    case ContactPhase::Stay:
        trigger ? c.OnTriggerStay(other) : c.OnCollisionStay(other);
        break;
    case ContactPhase::Exit:
        trigger ? c.OnTriggerExit(other) : c.OnCollisionExit(other);
        break;
    }
}

void sendTo(ObjectHandle self, ObjectHandle other, bool trigger, ContactPhase phase) {
    // By index, re-resolving each time: a handler may attach components to either object.
    for (std::size_t i = 0;; ++i) {
        GameObject* s = self.resolve();
        GameObject* o = other.resolve();
        if (!s || !o || i >= s->components().size()) return;
        Component& c = *s->components()[i];
        if (phase != ContactPhase::Stay || c.handlesStay()) call(c, *o, trigger, phase);
    }
}

} // namespace

// Ordering by serial gives a pair one key whichever way round it arrives: serials 9 and 4 become
// {4, 9}, with objectA carrying collider 4.
Touch Touch::between(Collider& first, Collider& second, bool trigger) {
    Collider* a = &first;
    Collider* b = &second;
    if (b->serial() < a->serial()) std::swap(a, b);
    Touch t;
    t.key = {a->serial(), b->serial()};
    t.objectA = a->gameObject().handle();
    t.objectB = b->gameObject().handle();
    t.trigger = trigger;
    return t;
}

void sendContact(const Touch& touch, ContactPhase phase) {
    // Leaves early when neither side listens, sparing a walk over both component lists.
    if (phase == ContactPhase::Stay) {
        GameObject* a = touch.objectA.resolve();
        GameObject* b = touch.objectB.resolve();
        if (!a || !b || (!a->hearsStay() && !b->hearsStay())) return;
    }
    // All of A's components hear the event before any of B's. If one of them removes either
    // object, the second call finds a dead handle and does nothing.
    sendTo(touch.objectA, touch.objectB, touch.trigger, phase);
    sendTo(touch.objectB, touch.objectA, touch.trigger, phase);
}

const ContactSet::Changes& ContactSet::apply(std::vector<Event>& events) {
    changes_.exits.clear();
    changes_.enters.clear();
    if (events.empty()) return changes_;
    // The sort must be stable: events of one pair have equal keys, and their raised order decides
    // which is last.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& x, const Event& y) { return x.touch.key < y.touch.key; });
    next_.clear();
    next_.reserve(pairs_.size() + events.size());
    auto keep = [this](const Entry& e) {
        next_.push_back(e);
        // The slot is the index in next_, which becomes pairs_ at the swap below, so it serves as
        // the lookup hint.
        next_.back().touch.slot = static_cast<std::uint32_t>(next_.size() - 1);
    };
    // Both lists are in key order: one merge pass sorts every changed pair into exit, enter
    // or going on, and copies the others.
    auto old = pairs_.begin();
    for (std::size_t i = 0; i < events.size();) {
        const TouchKey key = events[i].touch.key;
        std::size_t last = i;
        while (i < events.size() && events[i].touch.key == key)
            last = i++;
        // Only the final event of the run counts. For a begun solid pair, end then begin leaves it
        // going on with no exit or enter; if the begin is a trigger, it yields a solid exit and a
        // trigger enter.
        const Event& now = events[last];
        for (; old != pairs_.end() && old->touch.key < key; ++old)
            keep(*old);
        const Entry* had = old != pairs_.end() && old->touch.key == key ? &*old++ : nullptr;
        bool begun = had && had->begun;
        if (now.begin && begun && had->touch.trigger == now.touch.trigger) {
            keep(*had);
            continue;
        }
        // Ended, or turned trigger (or back) while touching: the old kind of contact ends
        // and the new one begins.
        if (begun) {
            // The stored touch is sent, not the new one, so the exit matches the kind of contact
            // that was entered.
            changes_.exits.push_back(had->touch);
            --begun_;
        }
        // A pair still waiting for its enter is reported again if it touches, and vanishes
        // silently if it ended.
        if (now.begin) {
            keep({now.touch, false});
            // Copied from the list rather than from the event, because only the list's copy has
            // its slot set.
            changes_.enters.push_back(next_.back().touch);
        }
    }
    for (; old != pairs_.end(); ++old)
        keep(*old);
    pairs_.swap(next_);
    events.clear();
    return changes_;
}

const ContactSet::Entry* ContactSet::find(const TouchKey& key, std::size_t hint) const {
    // The key is compared as well, so an outdated hint costs a binary search but cannot return the
    // wrong pair.
    if (hint < pairs_.size() && pairs_[hint].touch.key == key) return &pairs_[hint];
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Entry& e, const TouchKey& k) { return e.touch.key < k; });
    return it != pairs_.end() && it->touch.key == key ? &*it : nullptr;
}

bool ContactSet::begin(const Touch& touch) {
    auto* e = const_cast<Entry*>(find(touch.key, touch.slot));
    // The entry is gone if a handler run since apply ended the contact; an already begun pair is
    // refused too, so it is counted once.
    if (!e || e->begun) return false;
    e->begun = true;
    ++begun_;
    return true;
}

bool ContactSet::contains(const TouchKey& key, std::size_t hint) const {
    const Entry* e = find(key, hint);
    return e && e->begun;
}

} // namespace engine
