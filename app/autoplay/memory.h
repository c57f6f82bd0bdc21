// The sensible bot's memory of what did not work: an action tried again and again on the same
// objects without the field changing is given up for a while, so the bot moves on instead of
// retrying a failing merge forever.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>

namespace app {

enum class Action { Pick, Merge, Sow, Sell, Put, Water, Clear, Buy, Refresh };

class Memory {
public:
    using Key = std::tuple<Action, std::uint64_t, std::uint64_t>;

    // Counts one more try of `key`; false once it has been tried too often lately.
    bool attempt(const Key& key, double now);
    bool givenUp(const Key& key, double now) const;

private:
    struct Tries {
        int count = 0;
        double first = 0;
    };
    static constexpr int kMaxTries = 3;
    static constexpr double kForgetSeconds = 30; // after this the action may be tried afresh
    std::map<Key, Tries> tries_;
};

} // namespace app
