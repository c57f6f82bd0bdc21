// A match played in a window, recorded, replays headless to the same state: the window steps
// on the recording's fixed delta, its focus and screen changes are in the script, and its
// sound device never reaches the scene.
#include "window/window_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace window_support;
using testing_support::readAll;

TEST(WindowProgram, ARecordedWindowMatchReplaysHeadlessAndInAWindowToTheSameDump) {
    if (!haveDisplay()) GTEST_SKIP() << "no display (run the window tests under xvfb-run)";
    std::string rec = tempFile("match.txt"), played = tempFile("played.json"),
                replayed = tempFile("replayed.json");
    // Sounds play (on the dummy driver) and end while the bot sows and clears.
    Result r = runProgram("--scene game --autoplay sensible --seed 5 --frames 150 --record " + rec +
                          " --dump " + played);
    ASSERT_EQ(r.status, 0) << r.output;
    std::string script = readAll(rec);
    EXPECT_NE(script.find("\n# dt: 0.016666668\n"), std::string::npos) << script;
    EXPECT_NE(script.find(" press primary\n"), std::string::npos) << script;

    r = runProgram("--headless --input " + rec + " --dump " + replayed);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(readAll(played) == readAll(replayed));

    // Watched again in a window, with its sounds, it goes the same way.
    r = runProgram("--input " + rec + " --dump " + replayed);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(readAll(played) == readAll(replayed)) << "replayed in a window";
    for (const auto& f : {rec, played, replayed})
        std::filesystem::remove(f);
}

} // namespace
