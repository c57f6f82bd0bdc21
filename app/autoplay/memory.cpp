#include "app/autoplay/memory.h"

namespace app {

bool Memory::attempt(const Key& key, double now) {
    // Old entries go, so the map stays as small as the few objects being worked on.
    for (auto it = tries_.begin(); it != tries_.end();)
        it = now - it->second.first > kForgetSeconds ? tries_.erase(it) : std::next(it);
    Tries& t = tries_[key];
    if (t.count == 0) t.first = now;
    return ++t.count <= kMaxTries;
}

bool Memory::givenUp(const Key& key, double now) const {
    auto it = tries_.find(key);
    return it != tries_.end() && it->second.count >= kMaxTries && now - it->second.first <= kForgetSeconds;
}

} // namespace app
