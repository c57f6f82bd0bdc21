// Playing without a mouse, through the real program: the keys and a game controller steer the
// hand and drive the same actions, the menus follow a visible focus, and a whole match played
// by keys or by pad records and replays to the same state.
#include "support/program.h"

#include "engine/platform/keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing_support::Dump;
using testing_support::readAll;
using testing_support::runProgram;
using testing_support::tempPath;

// Runs the program with `script` as its input and returns the dump.
Dump played(const std::string& args, const std::string& script, const std::string& name,
            const std::string& environment = "") {
    std::string input = tempPath(name + ".txt"), dump = tempPath(name + ".json");
    std::ofstream(input) << script;
    auto r = runProgram("--headless " + args + " --input " + input + " --dump " + dump, environment);
    EXPECT_EQ(r.status, 0) << r.output;
    Dump d = Dump::read(dump);
    fs::remove(input);
    fs::remove(dump);
    return d;
}

int count(const Dump& d, const std::string& component) {
    int n = 0;
    for (auto& o : d.j["objects"])
        n += o["active"] && o["components"].contains(component);
    return n;
}

const nlohmann::json& components(const Dump& d, const std::string& type) {
    const nlohmann::json* o = d.withComponent(type);
    EXPECT_TRUE(o) << type;
    static const nlohmann::json none = nlohmann::json::object();
    return o ? (*o)["components"][type] : none;
}

TEST(KeysAndPad, TheHandClearsTheTileItWasSteeredToByKeysByDpadAndByStick) {
    // The hand starts right of the field; one step left puts it on the nearest tile, and the
    // act held there clears it. The stick pushed left and let go settles it on a tile too.
    struct Case {
        const char* how;
        const char* script;
    } cases[] = {
        {"keys", "0.5 key left down\n0.55 key left up\n1 key return down\n3.5 key return up\n"},
        {"wasd", "0.5 key a down\n0.55 key a up\n1 key space down\n3.5 key space up\n"},
        {"dpad", "0.5 pad button dpleft down\n0.55 pad button dpleft up\n1 pad button a down\n"
                 "3.5 pad button a up\n"},
        {"stick",
         "0.5 pad axis leftx -0.6\n1.1 pad axis leftx 0\n1.4 pad button a down\n4 pad button a up\n"},
    };
    for (const auto& c : cases) {
        Dump d = played("--scene game --frames 300", c.script, std::string("steer-") + c.how);
        EXPECT_EQ(count(d, "PlantGround"), 1) << c.how;
        const nlohmann::json* hand = d.withComponent("MouseCtrl");
        ASSERT_TRUE(hand);
        // On a stop: the plot's place, not somewhere between tiles.
        const nlohmann::json* plot = d.withComponent("PlantGround");
        ASSERT_TRUE(plot) << c.how;
        EXPECT_NEAR((*hand)["position"][0].get<float>(), (*plot)["position"][0].get<float>(), 0.02) << c.how;
        EXPECT_NEAR((*hand)["position"][1].get<float>(), (*plot)["position"][1].get<float>(), 0.02) << c.how;
    }
}

TEST(KeysAndPad, PauseOpensAndBackOrPauseAgainResumes) {
    struct Case {
        const char* how;
        const char* script;
        float timeScale;
    } cases[] = {
        {"Esc", "1 key escape down\n1.05 key escape up\n", 0},
        {"Start", "1 pad button start down\n1.05 pad button start up\n", 0},
        {"Esc then Backspace",
         "1 key escape down\n1.05 key escape up\n2 key backspace down\n2.05 key backspace up\n", 1},
        {"Start then B",
         "1 pad button start down\n1.05 pad button start up\n2 pad button b down\n"
         "2.05 pad button b up\n",
         1},
        {"Start twice",
         "1 pad button start down\n1.05 pad button start up\n2 pad button start down\n"
         "2.05 pad button start up\n",
         1},
        // Backspace on the open field is the hand's cancel: it opens no menu.
        {"Backspace alone", "1 key backspace down\n1.05 key backspace up\n", 1},
    };
    for (const auto& c : cases) {
        Dump d = played("--scene game --frames 200", c.script, "pause");
        EXPECT_EQ(d.j["timeScale"].get<float>(), c.timeScale) << c.how;
    }
}

// The title's focus ring after `script`: where it is, or nothing when it is hidden.
std::optional<std::pair<float, float>> ringAfter(const std::string& script, const std::string& name) {
    Dump d = played("--scene title --frames 120", script, name);
    const nlohmann::json* ring = d.byPath("Canvas/focusRing");
    EXPECT_TRUE(ring);
    if (!ring || !(*ring)["active"]) return std::nullopt;
    return std::pair{(*ring)["position"][0].get<float>(), (*ring)["position"][1].get<float>()};
}

std::pair<float, float> placeOf(const std::string& path) {
    Dump d = played("--scene title --frames 2", "", "place");
    const nlohmann::json* o = d.byPath(path);
    EXPECT_TRUE(o) << path;
    return o ? std::pair{(*o)["position"][0].get<float>(), (*o)["position"][1].get<float>()}
             : std::pair{0.f, 0.f};
}

TEST(KeysAndPad, TheMenuFocusShowsOnTheFirstKeyMovesWithTheNextAndHidesForTheMouse) {
    auto start = placeOf("Canvas/start"), settings = placeOf("Canvas/settingsButton");
    EXPECT_FALSE(ringAfter("", "ring-none").has_value()) << "no focus before a menu key";
    EXPECT_EQ(ringAfter("0.5 key down down\n0.55 key down up\n", "ring-first"), start)
        << "the first key shows the focus on the first control";
    // Three steps down from Start: tutorial, language, settings; the D-pad and a flicked
    // stick step the same way.
    EXPECT_EQ(ringAfter("0.5 key down down\n0.55 key down up\n0.7 key s down\n0.75 key s up\n"
                        "0.9 pad button dpdown down\n0.95 pad button dpdown up\n"
                        "1.1 pad axis lefty 0.9\n1.2 pad axis lefty 0\n",
                        "ring-steps"),
              settings);
    EXPECT_FALSE(ringAfter("0.5 key down down\n0.55 key down up\n1 move 3 1\n", "ring-mouse").has_value())
        << "the mouse hides the focus";
}

TEST(KeysAndPad, AcceptOnAFocusedButtonPressesItAndBackClosesThePanel) {
    // Settings opened by keys: the focus goes into the panel; Backspace closes it again and
    // the focus returns to the settings button.
    const std::string open = "0.5 key down down\n0.55 key down up\n";
    std::string toSettings = open;
    for (double t : {0.7, 0.9, 1.1})
        toSettings += std::to_string(t) + " key down down\n" + std::to_string(t + 0.05) + " key down up\n";
    auto settings = placeOf("Canvas/settingsButton");
    Dump opened = played("--scene title --frames 150",
                         toSettings + "1.5 key return down\n1.55 key return up\n", "accept-open");
    const nlohmann::json* panel = opened.byPath("Canvas/menus/settings");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->at("components")["Group"]["blocksRaycasts"].get<bool>())
        << "the settings panel is open";
    const nlohmann::json* ring = opened.byPath("Canvas/focusRing");
    ASSERT_TRUE(ring);
    EXPECT_NE(std::pair((*ring)["position"][0].get<float>(), (*ring)["position"][1].get<float>()), settings)
        << "the focus went into the panel";

    Dump closed = played("--scene title --frames 200",
                         toSettings + "1.5 key return down\n1.55 key return up\n2.5 key backspace down\n"
                                      "2.55 key backspace up\n",
                         "accept-close");
    panel = closed.byPath("Canvas/menus/settings");
    EXPECT_FALSE(panel->at("components")["Group"]["blocksRaycasts"].get<bool>()) << "closed by Backspace";
    ring = closed.byPath("Canvas/focusRing");
    EXPECT_EQ(std::pair((*ring)["position"][0].get<float>(), (*ring)["position"][1].get<float>()), settings);
}

TEST(KeysAndPad, AWholeMatchByKeysAndByPadFromTheTitleRecordsAndReplaysToTheSameState) {
    // The sensible bot plays without a mouse from the title screen on: it starts the match
    // through the menu, clears, buys, sows, waters, merges and sells with keys or pad alone.
    for (const std::string device : {"keys", "pad"}) {
        std::string rec = tempPath("match-" + device + ".txt"), dump = tempPath("match-" + device + ".json");
        auto r = runProgram("--headless --seed 5 --frames 24000 --autoplay sensible:" + device +
                            " --record " + rec + " --dump " + dump);
        ASSERT_EQ(r.status, 0) << r.output;
        std::string first = readAll(dump);
        Dump d = Dump::read(dump);
        EXPECT_EQ(d.j["scene"], "game") << device;
        const nlohmann::json& stats = components(d, "MatchStats");
        EXPECT_GT(count(d, "PlantGround"), 3) << device << ": tiles were cleared";
        EXPECT_GT(stats["kindsBought"].size(), 2u) << device << ": seeds were bought";
        EXPECT_GT(stats["cropsGrown"].get<int>(), 5) << device << ": seeds were sown and watered";
        EXPECT_GT(stats["cropsMerged"].get<int>(), 0) << device;
        // Sales pay more than the terms' income alone.
        EXPECT_GT(stats["coinsEarned"].get<int>(), 400) << device;
        std::string script = readAll(rec);
        EXPECT_EQ(script.find(" move "), std::string::npos) << device << ": the pointer never moved";
        EXPECT_NE(script.find(device == "keys" ? " key return down" : " pad axis leftx"), std::string::npos);

        auto replay = runProgram("--headless --input " + rec + " --dump " + dump);
        ASSERT_EQ(replay.status, 0) << replay.output;
        EXPECT_TRUE(readAll(dump) == first) << device << ": the replay ends elsewhere";
        fs::remove(rec);
        fs::remove(dump);
    }
}

// Clicks in the title's settings, then its Controls row: the controls panel opens.
const std::string kOpenControls = "0.3 move -6.3 -2.2\n0.4 press primary\n0.45 release primary\n"
                                  "1 move 6.55 -1.0\n1.1 press primary\n1.15 release primary\n";
// A click on a row's key cell (rows from the top, 0.37 apart), at time `t`.
std::string clickKeyCell(int row, double t) {
    std::string y = std::to_string(2.55 - row * 0.37), at = std::to_string(t);
    return at + " move 1.15 " + y + "\n" + at + " press primary\n" + std::to_string(t + 0.05) +
           " release primary\n";
}

struct ConfigFolder {
    std::string dir = tempPath("config");
    std::string environment() const { return "XDG_CONFIG_HOME=" + dir; }
    nlohmann::json settings() const {
        for (auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.path().filename() == "settings.json")
                return nlohmann::json::parse(readAll(entry.path()));
        return nlohmann::json::object();
    }
    ~ConfigFolder() { fs::remove_all(dir); }
};

TEST(Rebinding, TheNextKeyPressedBecomesTheActionsKeyIsStoredAndPlays) {
    ConfigFolder config;
    // Row 4 is "act": its key cell listens, and E becomes its only key.
    played("--scene title --frames 150",
           kOpenControls + clickKeyCell(4, 1.8) + "2.3 key e down\n2.35 key e up\n", "rebind",
           config.environment());
    nlohmann::json stored = config.settings();
    EXPECT_EQ(stored.value("bind.act.key1", -1), *engine::keyByName("e")) << stored.dump();
    EXPECT_EQ(stored.value("bind.act.key2", -1), 0) << stored.dump();

    // In a match E now clears the tile the hand was steered to; Enter no longer does.
    const std::string steer = "0.5 key left down\n0.55 key left up\n";
    Dump byE = played("--scene game --frames 300", steer + "1 key e down\n3.5 key e up\n", "rebound-e",
                      config.environment());
    EXPECT_EQ(count(byE, "PlantGround"), 1);
    Dump byEnter = played("--scene game --frames 300", steer + "1 key return down\n3.5 key return up\n",
                          "rebound-enter", config.environment());
    EXPECT_EQ(count(byEnter, "PlantGround"), 0);
}

TEST(Rebinding, AClashKeepsThePanelOpenUntilDefaultsSettleIt) {
    ConfigFolder config;
    // "cancel" (row 5) gets Enter, which "act" has: a clash. Esc and the close button refuse.
    std::string clash = kOpenControls + clickKeyCell(5, 1.8) + "2.3 key return down\n2.35 key return up\n" +
                        "2.6 key escape down\n2.65 key escape up\n" +
                        "3 move 4.75 3.35\n3.1 press primary\n3.15 release primary\n";
    // On a Chinese system, where a first start speaks Chinese.
    Dump refused = played("--scene title --frames 240", clash, "clash",
                          "LC_ALL= LC_MESSAGES= LANG=zh_CN.UTF-8 " + config.environment());
    const nlohmann::json* panel = refused.byPath("Canvas/menus/controls");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->at("components")["Group"]["blocksRaycasts"].get<bool>()) << "the panel stayed open";
    const nlohmann::json* message = refused.byPath("Canvas/menus/controls/board/message");
    ASSERT_TRUE(message);
    std::string line = message->at("components")["Text"]["text"];
    EXPECT_NE(line.find("冲突"), std::string::npos) << line;
    const nlohmann::json* cell = refused.byPath("Canvas/menus/controls/board/rows/act/key/label");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->at("components")["Text"]["text"], "! Enter / Space");

    // Defaults settle it; then the close button closes.
    Dump settled = played("--scene title --frames 300",
                          kOpenControls + "1.8 move -4 3.35\n1.9 press primary\n1.95 release primary\n" +
                              "2.3 move 4.75 3.35\n2.4 press primary\n2.45 release primary\n",
                          "settled", config.environment());
    panel = settled.byPath("Canvas/menus/controls");
    EXPECT_FALSE(panel->at("components")["Group"]["blocksRaycasts"].get<bool>());
    EXPECT_EQ(config.settings().value("bind.cancel.key1", -1), engine::key::Backspace);
}

TEST(Rebinding, ADamagedStoredBindingDropsOnlyItselfWithAWarning) {
    ConfigFolder config;
    fs::create_directories(config.dir + "/termfield");
    std::ofstream(config.dir + "/termfield/settings.json")
        << R"({"bind.act.key1": 9999, "bind.act.key2": 0, "bind.moveLeft.key1": 4})";
    std::string input = tempPath("damaged.txt"), dump = tempPath("damaged.json");
    // moveLeft is now A alone; act keeps Enter (its first key's entry names no key).
    std::ofstream(input) << "0.5 key a down\n0.55 key a up\n1 key return down\n3.5 key return up\n";
    auto r = runProgram("--headless --scene game --frames 300 --input " + input + " --dump " + dump,
                        config.environment());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"bind.act.key1\" is 9999, which names no key; the default key stays"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(count(Dump::read(dump), "PlantGround"), 1);
    fs::remove(input);
    fs::remove(dump);
}

} // namespace
