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
        call(*s->components()[i], *o, trigger, phase);
    }
}

} // namespace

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
    sendTo(touch.objectA, touch.objectB, touch.trigger, phase);
    sendTo(touch.objectB, touch.objectA, touch.trigger, phase);
}

ContactSet::Changes ContactSet::update(std::vector<Touch> now) {
    std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    Changes changes;
    std::vector<Entry> next;
    next.reserve(now.size());
    // Both lists are in key order: one merge pass sorts every pair into exit, enter or stay.
    auto old = pairs_.begin();
    for (Touch& t : now) {
        t.slot = static_cast<std::uint32_t>(next.size());
        for (; old != pairs_.end() && old->touch.key < t.key; ++old)
            if (old->begun) changes.exits.push_back(old->touch);
        bool known = old != pairs_.end() && old->touch.key == t.key && old->begun;
        if (known && old->touch.trigger == t.trigger) {
            changes.stays.push_back(t);
            next.push_back({t, true});
        } else {
            // A collider turned trigger (or back) while touching: the old kind of contact
            // ends and the new one begins.
            if (known) changes.exits.push_back(old->touch);
            changes.enters.push_back(t);
            next.push_back({t, false});
        }
        if (old != pairs_.end() && old->touch.key == t.key) ++old;
    }
    for (; old != pairs_.end(); ++old)
        if (old->begun) changes.exits.push_back(old->touch);
    pairs_ = std::move(next);
    begun_ = changes.stays.size();
    return changes;
}

const ContactSet::Entry* ContactSet::find(const TouchKey& key, std::size_t hint) const {
    if (hint < pairs_.size() && pairs_[hint].touch.key == key) return &pairs_[hint];
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Entry& e, const TouchKey& k) { return e.touch.key < k; });
    return it != pairs_.end() && it->touch.key == key ? &*it : nullptr;
}

bool ContactSet::begin(const Touch& touch) {
    auto* e = const_cast<Entry*>(find(touch.key, touch.slot));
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
