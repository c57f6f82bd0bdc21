// The program as a user runs it: flags, exit status, messages and the state dump.
#include "support/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using testing_support::runProgram;

// Kept as a std::string so that the tests below can join paths and flags to it with +; two bare
// literals could not be added.
const std::string kFixtures = TERMFIELD_FIXTURES_DIR;

// Each row is one separate run of the program. In this table status 1 goes with a folder that does
// not exist, for --dump or --content, while a refused option or option value gives 2. The two --dt
// rows sit on either side of the lower limit: 0.00001 is refused and 0.0001 itself is accepted.
TEST(Program, CommandLine) {
    struct Case {
        const char* args;
        int status;
        // A piece of the output, not the whole of it, so wording around it may change without
        // breaking the row.
        const char* says;
    } cases[] = {
        {"--help", 0, "--headless"},
        {"--version", 0, "termfield "},
        {"--bogus", 2, "unknown option \"--bogus\""},
        {"--headless --frames many", 2, "--frames expects"},
        {"--headless --frames 1 --scene nowhere", 2, "no scene \"nowhere\""},
        {"--headless --frames 1 --input /nonexistent/script.txt", 2, "cannot open"},
        {"--headless --frames 1 --input /tmp", 2, "is a folder, not an input script"},
        {"--headless --frames 1 --dt 0.00001", 2, "--dt expects seconds from 0.0001"},
        {"--headless --frames 1 --dt 0.0001", 0, ""},
        {"--headless --frames 1 --screenshot shot.jpg", 2, "--screenshot expects a file name ending in .png"},
        {"--headless --frames 1 --screenshot /tmp/.png", 2,
         "--screenshot expects a file name ending in .png"},
        {"--headless --frames 1 --dump /nonexistent-termfield/state.json", 1, "there is no folder"},
        {"--headless --frames 1 --content /nonexistent-termfield", 1,
         "cannot find the content: there is no folder /nonexistent-termfield"},
        {"--check --content /nonexistent-termfield", 1, "there is no folder /nonexistent-termfield"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after one fails, and the arguments in
    // the message tell which row it was.
    for (auto& c : cases) {
        auto r = runProgram(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(Program, BrokenContentExitsWithTheFileAndPlace) {
    auto r = runProgram("--headless --frames 1 --content " + kFixtures + "/broken/wrong_type");
    EXPECT_EQ(r.status, 2) << r.output;
    // The place is a path with indexes counted from zero: /objects/1/components/0 is the first
    // component of the second object.
    EXPECT_NE(r.output.find("scenes/main.json: at /objects/1/components/0/sortingOrder: expected an integer"),
              std::string::npos)
        << r.output;
}

TEST(Program, CheckFindsABrokenSceneThatIsNotTheStartScene) {
    std::string broken = kFixtures + "/broken/later_scene";
    // No --scene is given, so this run begins at the start scene, yet it must still stop over a
    // scene it would only reach later.
    auto play = runProgram("--headless --frames 1 --content " + broken);
    EXPECT_EQ(play.status, 2) << "the start scene itself is sound, the later one is not\n" << play.output;
    EXPECT_NE(play.output.find("scenes/ending.json: at /objects/0/components/0/sortingOrder"),
              std::string::npos)
        << play.output;

    // Here the arguments are std::string because they are put together at run time. The first two
    // rows run the same command, one looking for the place of the problem and the other for the
    // closing count. The last row names no folder and so checks the content the program finds by
    // itself.
    struct Case {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"--check --content " + broken, 2,
         "scenes/ending.json: at /objects/0/components/0/sortingOrder: expected"},
        {"--check --content " + broken, 2, "1 problem in"},
        {"--check --content " + kFixtures + "/broken/missing_template", 2,
         "scenes/main.json: at /objects/0/base"},
        {"--check --content " + kFixtures + "/game_min", 0, "are sound"},
        {"--check", 0, "are sound"},
    };
    for (auto& c : cases) {
        auto r = runProgram(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

// A copy of the shipped content whose game scene (not the start scene) is damaged in one way
// at a time: the program stops before its first frame, naming the file and the place.
TEST(Program, ABrokenGameSceneStopsTheStartBeforeTheFirstFrame) {
    namespace fs = std::filesystem;
    fs::path copy = testing_support::tempPath("broken-game");
    // Clears what an interrupted earlier run may have left. Without it the recursive copy would
    // fail on files that already exist; on a missing folder this does nothing.
    fs::remove_all(copy);
    fs::copy(TERMFIELD_CONTENT_DIR, copy, fs::copy_options::recursive);
    const fs::path scene = copy / "scenes" / "game.json";
    // Read once, before any damage. Every case is built from this text and not from the file, so
    // one case's damage never carries over into the next.
    const std::string shipped = testing_support::readAll(scene.string());
    // Gives back a copy of the shipped text with the first match of `from` replaced. If the scene
    // no longer holds `from`, the expectation fails and the text comes back unchanged, since
    // calling replace at npos would throw. The searched pieces must therefore follow the spelling
    // and spacing of the shipped game.json.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = shipped;
        std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // All the damaged texts are built here, before the loop first overwrites the scene file.
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"cut short", shipped.substr(0, shipped.size() / 2), "scenes/game.json"},
        {"a wrong type", replaced("\"halfHeight\": 5.4", "\"halfHeight\": \"tall\""),
         "scenes/game.json: at /objects/0/components/0/halfHeight"},
        {"an unknown component", replaced("{\"type\": \"Camera\"", "{\"type\": \"Kamera\""),
         "scenes/game.json: at /objects/0/components/0/type: unknown component type \"Kamera\""},
        {"missing music", replaced("\"sounds/bgm_winter.ogg\"", "\"sounds/bgm_none.ogg\""),
         "file \"sounds/bgm_none.ogg\" not found"},
        {"a bad base", replaced("\"field/wild_tile\"", "\"field/no_such_tile\""), "/base"},
        {"a sound outside the folder", replaced("\"sounds/cue00.wav\"", "\"../content/sounds/cue00.wav\""),
         "without \"..\""},
    };
    for (const auto& c : cases) {
        // The unnamed stream is closed at the end of this statement, so the whole text is on disk
        // before the program starts.
        std::ofstream(scene, std::ios::trunc) << c.text;
        // The dump lies inside the copied folder, so the final remove_all would take it along too.
        std::string dump = (copy / "dump.json").string();
        auto r = runProgram("--headless --frames 1 --dump " + dump + " --content " + copy.string());
        EXPECT_EQ(r.status, 2) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
        // Some rows look only for the missing file or for a short ending such as /base, so the
        // scene's name is asked for separately in every case.
        EXPECT_NE(r.output.find("scenes/game.json"), std::string::npos) << c.what << "\n" << r.output;
        // The dump serves as the sign that frames ran: a run that got through its one frame would
        // have written it.
        EXPECT_FALSE(fs::exists(dump)) << c.what << ": no frame runs";
    }
    fs::remove_all(copy);
}

// A copy of the shipped content, each case changing one file; removed at the end.
struct ContentCopy {
    // Initialized before the constructor's body runs, which already needs the path.
    std::filesystem::path dir = testing_support::tempPath("content-copy");
    ContentCopy() {
        // Leftovers of an interrupted run would make the copy below fail on existing files.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(TERMFIELD_CONTENT_DIR, dir, std::filesystem::copy_options::recursive);
    }
    // Runs also when a test leaves early, so no test needs its own cleanup. The object owns the
    // folder: a second object copied from it would delete the same folder again.
    ~ContentCopy() { std::filesystem::remove_all(dir); }
    // Writes `relative` with its first `from` replaced by `to`; gives back its shipped text.
    std::string change(const std::string& relative, const std::string& from, const std::string& to) {
        std::string text = testing_support::readAll((dir / relative).string());
        std::size_t at = text.find(from);
        // This only records the failure and carries on, which is why the replacement below checks
        // the position again.
        EXPECT_NE(at, std::string::npos) << relative << ": " << from;
        // Taken before the edit, so the caller can put the file back as it was before this call.
        std::string shipped = text;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        // Binary mode keeps line endings as they were read, so the replaced piece is the only
        // difference.
        std::ofstream(dir / relative, std::ios::trunc | std::ios::binary) << text;
        return shipped;
    }
};

// Designer numbers out of their bounds are content errors at their field: a purse that would
// overflow or start below zero, a spawn interval of zero, a particle rate that stalls frames.
TEST(Program, CheckBoundsTheDesignersNumbers) {
    ContentCopy copy;
    // Within a run each file appears once. Values that belong to the same file, such as the two
    // coin amounts in game.json, are therefore spread over several runs, and each one is seen
    // alone in its file.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* says;
    };
    // Each run changes several files at once: --check lists every problem it finds.
    const std::vector<std::vector<Case>> runs = {
        {
            {"scenes/game.json", "\"coin\": 20", "\"coin\": 2147483647",
             "/coin: expected a number from 0 to 1000000, got 2147483647"},
            {"scenes/title.json", "\"emissionRate\": 7", "\"emissionRate\": 1e6",
             "/emissionRate: expected a number from 0 to 1000, got 1e+06"},
            {"templates/crops/rice_3.json", "\"price\": 108", "\"price\": 1000001", "/price: expected"},
            {"templates/crops/bamboo_1.json", "\"shootCD\": 1.6", "\"shootCD\": 0", "/shootCD: expected"},
            {"templates/enemies/locust.json", "\"speed\": 0.9", "\"speed\": 1e9", "/speed: expected"},
        },
        {
            {"scenes/game.json", "\"coin\": 20", "\"coin\": -100",
             "/coin: expected a number from 0 to 1000000, got -100"},
        },
        {
            {"scenes/game.json", "\"creatPrice\": 10", "\"creatPrice\": -1", "/creatPrice: expected"},
        },
        {
            {"scenes/game.json", "\"reFreshPrice\": 5", "\"reFreshPrice\": 2000000000",
             "/reFreshPrice: expected"},
        },
        {
            {"scenes/game.json", "\"timerMin\": 5", "\"timerMin\": 0",
             "/timerMin: expected a number from 0.01"},
        },
    };
    for (const auto& run : runs) {
        // Pairs of file and former text, filled afresh for each run, so that the next run starts
        // from undamaged content.
        std::vector<std::pair<std::string, std::string>> shipped;
        for (const Case& c : run)
            shipped.emplace_back(c.file, copy.change(c.file, c.from, c.to));
        // One run of --check covers all of the group's changes; the single status 2 stands for
        // them together, and the loop below looks for each message.
        auto r = runProgram("--check --content " + copy.dir.string());
        EXPECT_EQ(r.status, 2) << r.output;
        for (const Case& c : run)
            EXPECT_NE(r.output.find(c.says), std::string::npos) << c.to << "\n" << r.output;
        // Undone last change first. If a run ever changed one file twice, the second saved text
        // would already hold the first change, and only this order would end with the shipped one.
        for (auto it = shipped.rbegin(); it != shipped.rend(); ++it)
            std::ofstream(copy.dir / it->first, std::ios::trunc | std::ios::binary) << it->second;
    }
}

// --check decodes every picture and sound the content names, as the game will when it shows
// or plays it: files whose bodies are damaged are each listed with the file and the reason.
TEST(Program, CheckDecodesEveryPictureAndSound) {
    ContentCopy copy;
    // Keeps the first `keep` bytes of the file and puts `tail` after them. The row for cue00.wav
    // leaves 40 + 3 = 43 bytes, the one for bgm_boss.ogg 200 + 5000 = 5200. A file shorter than
    // `keep` would stay whole, as substr stops at its end.
    auto damage = [&](const std::string& relative, std::size_t keep, const std::string& tail) {
        std::string bytes = testing_support::readAll((copy.dir / relative).string());
        std::ofstream(copy.dir / relative, std::ios::trunc | std::ios::binary)
            << bytes.substr(0, keep) + tail;
    };
    struct Case {
        const char* file;
        std::size_t keep; // bytes kept from the start; the header still says what the file is
        std::string tail;
        const char* says;
    } cases[] = {
        {"sprites/game/menu/button_green.svg", 300, "", "is not a whole SVG document"},
        {"sounds/cue00.wav", 40, std::string(3, '\0'), "cannot be decoded as WAV"},
        {"sounds/bgm_boss.ogg", 200, std::string(5000, '\x5a'), "cannot be decoded as Ogg Vorbis"},
    };
    // All the files are damaged before the one run, so the run must go on past the first bad file
    // to report the others.
    for (const auto& c : cases)
        damage(c.file, c.keep, c.tail);
    auto r = runProgram("--check --content " + copy.dir.string());
    EXPECT_EQ(r.status, 2) << r.output;
    for (const auto& c : cases)
        EXPECT_NE(r.output.find("file \"" + std::string(c.file) + "\" " + c.says), std::string::npos)
            << c.file << "\n"
            << r.output;
    // The count matches the number of rows, so a further problem reported elsewhere in the content
    // would fail here. Adding a row means changing this number.
    EXPECT_NE(r.output.find("3 problems in"), std::string::npos) << r.output;
}

// Every line the program writes is its own, with a level; no library chatter gets through.
void expectOnlyOwnLines(const std::string& output, const std::string& what) {
    // getline drops the line break and yields nothing extra after a final one. Empty lines are let
    // through; `what` names the run, because a failure is reported at this helper and not at its
    // caller.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.empty() || line.starts_with("termfield: ")) << what << ": " << line;
}

TEST(Program, AWindowedRunWithoutADisplayExitsOneInsteadOfRunningUnseen) {
    // env -u takes the variables away for this run alone. XDG_RUNTIME_DIR goes too because a
    // Wayland client without WAYLAND_DISPLAY still tries the default socket in that folder, and a
    // set SDL_VIDEODRIVER would choose a driver by name.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR";
    auto r = runProgram("--frames 30", noDisplay);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    // The message has to point to the flag that does work without a display.
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    expectOnlyOwnLines(r.output, "no display");

    // Asked for by name, the driver that draws nowhere is the user's choice. (It draws like a
    // window, so the sanitizer build counts no leaks here, as in the window tests.)
    auto asked =
        runProgram("--frames 3", "env -u DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(asked.status, 0) << asked.output;
}

// The program finds its content from where its own file lies, whatever the working folder.
TEST(Program, FindsItsContentFromItsOwnPlace) {
    namespace fs = std::filesystem;
    const fs::path program = TERMFIELD_PROGRAM;
    const fs::path root = testing_support::tempPath("places");
    fs::remove_all(root);
    // The note lies beside the built program and its first line is a path leading from the
    // program's folder to the content. It is read here to work out where the moved clone's content
    // must be put.
    std::ifstream noteFile(program.parent_path() / "termfield-content.txt");
    std::string relative;
    std::getline(noteFile, relative);
    // Puts a copy of the program into `dir`, with or without the note beside it, and gives back
    // the path to run. copy_file refuses to overwrite, so each place needs a folder of its own
    // under the emptied root.
    auto place = [&](const fs::path& dir, bool withNote) {
        fs::create_directories(dir);
        fs::copy_file(program, dir / "termfield");
        if (withNote)
            fs::copy_file(program.parent_path() / "termfield-content.txt", dir / "termfield-content.txt");
        return (dir / "termfield").string();
    };
    // Puts the small fixture game at `at` and gives back its path for the expected message. The
    // parents are made first because copying a folder creates only the last level.
    auto fixture = [&](const fs::path& at) {
        fs::create_directories(at.parent_path());
        fs::copy(kFixtures + "/game_min", at, fs::copy_options::recursive);
        return at.string();
    };
    // An installed prefix that was moved after the install.
    std::string installed = place(root / "prefix/bin", false);
    // Content for the installed layout: share/termfield beside the bin folder that holds the
    // program.
    std::string installedContent = fixture(root / "prefix/share/termfield");
    // A whole clone moved: the build's note leads from the program to the clone's content.
    fs::path cloneApp = root / "a/b/c/d/clone/build/app";
    std::string cloned = place(cloneApp, true);
    // lexically_normal folds the ".." steps away by text alone. With a note of ../../content, for
    // instance, this would be a/b/c/d/clone/content under root.
    std::string clonedContent = fixture((cloneApp / relative).lexically_normal());
    // The build folder moved alone: the note's absolute path still names the source tree.
    std::string movedBuild = place(root / "elsewhere/app", true);
    // A program copied out on its own has nothing to go by.
    std::string alone = place(root / "alone", false);

    // The expected text starts with the content's path, because status 0 alone would not show
    // which folder was found. The fixture has one scene; for the source tree the number is left
    // out, so the shipped game may gain scenes.
    struct Case {
        std::string program;
        int status;
        std::string says;
    } cases[] = {
        {installed, 0, installedContent + ": 1 scenes"},
        {cloned, 0, clonedContent + ": 1 scenes"},
        {movedBuild, 0, std::string(TERMFIELD_CONTENT_DIR) + ": "},
        {alone, 1, "cannot find the game's content"},
    };
    for (auto& c : cases) {
        // Started from the root folder, so a lookup relative to the working folder cannot find the
        // content by luck.
        auto r = testing_support::runProgramFile(c.program, "--check", "cd / &&");
        EXPECT_EQ(r.status, c.status) << c.program << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.program << "\n" << r.output;
    }
    // Playing must find the content just as --check does.
    auto play = testing_support::runProgramFile(installed, "--headless --frames 3", "cd / &&");
    EXPECT_EQ(play.status, 0) << play.output;
    fs::remove_all(root);
}

TEST(Program, DemoDumpShowsTemplatesSequenceTweenTriggerAndSetting) {
    std::string dump = testing_support::tempPath("demo.json");
    auto r = runProgram("--headless --scene demo --frames 120 --dump " + dump);
    // ASSERT, because without a successful run there is no dump worth reading below.
    ASSERT_EQ(r.status, 0) << r.output;
    auto j = testing_support::Dump::read(dump).j;
    EXPECT_EQ(j["frame"], 120);
    // The -1 values mean that the component was not seen. No expectation below accepts them, so an
    // object missing from the scene fails the test.
    int clones = 0, spawned = -1, caught = -1, runs = -1;
    // A set keeps equal ids once, so it ends up smaller than the object list if two objects share
    // an id.
    std::set<std::uint64_t> ids;
    for (auto& o : j["objects"]) {
        ids.insert(o["id"].get<std::uint64_t>());
        if (o["name"] == "ball(Clone)") ++clones;
        auto& c = o["components"];
        // contains comes first because [] on a missing key of a non-const JSON object would insert
        // a null, and turning that into an int throws.
        if (c.contains("DemoSpawner")) spawned = c["DemoSpawner"]["spawned"];
        if (c.contains("DemoGoal")) caught = c["DemoGoal"]["caught"];
        if (c.contains("DemoCounter")) runs = c["DemoCounter"]["runs"];
    }
    EXPECT_EQ(ids.size(), j["objects"].size()) << "ids are unique";
    EXPECT_EQ(spawned, 5) << "the spawner's sequence ran to its end";
    EXPECT_GE(caught, 1) << "the goal's trigger caught balls";
    EXPECT_GE(clones, 1);
    // The count is kept in the settings between runs, as the next test shows, so only a lower
    // bound is asked for.
    EXPECT_GE(runs, 1);
    std::filesystem::remove(dump);
}

TEST(Program, TheDemoRunCounterStopsAtTheLargestStoredInteger) {
    std::string config = testing_support::tempPath("config");
    std::filesystem::create_directories(config + "/termfield");
    // Stores 2147483647, the largest 32-bit signed integer, as the count of earlier runs; adding
    // one more would overflow. XDG_CONFIG_HOME below leads the program to this file instead of the
    // user's own settings.
    std::ofstream(config + "/termfield/settings.json") << "{ \"demoRuns\": 2147483647 }";
    std::string dump = testing_support::tempPath("demo-runs.json");
    auto r = runProgram("--headless --scene demo --frames 2 --dump " + dump, "XDG_CONFIG_HOME=" + config);
    ASSERT_EQ(r.status, 0) << r.output;
    auto d = testing_support::Dump::read(dump);
    // The running scene must show the limit itself, neither a wrapped negative number nor a
    // restart from a small one.
    EXPECT_EQ((*d.withComponent("DemoCounter"))["components"]["DemoCounter"]["runs"], 2147483647);
    // Opened after the program has ended, to see that the stored value is still the limit and the
    // file still parses.
    std::ifstream stored(config + "/termfield/settings.json");
    EXPECT_EQ(nlohmann::json::parse(stored)["demoRuns"], 2147483647);
    std::filesystem::remove_all(config);
    std::filesystem::remove(dump);
}

} // namespace
