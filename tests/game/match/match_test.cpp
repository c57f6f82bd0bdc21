// The match: services found by type and reported once when missing, and events delivered at
// once to their subscribers in subscription order.
#include "support/game_scene_fixture.h"
#include "support/log_capture.h"

#include "game/match/events.h"
#include "game/match/match.h"

#include <string>
#include <vector>

namespace {

using testing_support::GameScene;

// Checks that published events reach their subscribers in order and that services are looked up in
// the current scene's match. The subscribers append to one static list, which outlives a single
// test and so is cleared before use. The service tests cover a found service, a change of scene
// and a missing one.
std::vector<std::string>& heard() {
    static std::vector<std::string> list;
    return list;
}
struct Ping {
    int n;
};

TEST(MatchEvents, ReachEverySubscriberAtOnceInTheOrderTheySubscribed) {
    heard().clear();
    // The lambdas capture nothing and write to the static list, so a subscription holds no
    // reference to the test's locals.
    game::Events<Ping>::subscribe([](const Ping& p) { heard().push_back("first " + std::to_string(p.n)); });
    game::Events<Ping>::subscribe([](const Ping& p) { heard().push_back("second " + std::to_string(p.n)); });
    game::publish(Ping{1});
    EXPECT_EQ(heard(), (std::vector<std::string>{"first 1", "second 1"})) << "delivered inside publish";
    game::publish(Ping{2});
    // The list is not cleared between the two events: two subscribers times two events make four
    // entries.
    EXPECT_EQ(heard().size(), 4u);
    EXPECT_EQ(heard().back(), "second 2");
}

class MatchServices : public GameScene {};

TEST_F(MatchServices, AreFoundByTypeAndGoWithTheScene) {
    auto* match = game::Match::current();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->get<game::Purse>(), &purse());
    EXPECT_EQ(&match->scene(), &scene());
    // After this call the old match pointer is compared but not followed.
    ASSERT_TRUE(t.rt().loadSceneNow(0));
    EXPECT_NE(game::Match::current(), match) << "a new scene, a new match";
    EXPECT_NE(game::findService<game::Purse>(), nullptr);
}

// A service no scene has.
class Absent : public engine::Component {
    ENGINE_COMPONENT(Absent)
};

TEST_F(MatchServices, AMissingServiceIsReportedOnceWithWhatAndWhoAsked) {
    testing_support::LogCapture log;
    EXPECT_EQ(game::findService<Absent>(), nullptr);
    EXPECT_TRUE(log.lines.empty()) << "the quiet question says nothing";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(game::service<Absent>(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u) << "reported once";
    EXPECT_NE(log.lines[0].find("scene \"game\" has no Absent"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("match_test.cpp"), std::string::npos) << "names the code that asked";
    // One that turns up is found.
    auto& late = scene().create("late");
    // The three failed requests must not be remembered as a lasting answer; the service is found
    // once it exists.
    auto& absent = late.addComponent<Absent>();
    EXPECT_EQ(game::service<Absent>(), &absent);
}

} // namespace
