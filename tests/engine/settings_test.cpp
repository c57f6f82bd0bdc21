// Stored settings survive a restart; a damaged file is kept aside and defaults apply.
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

// A fixture whose folder is named after gtest's random seed and the running test, so two tests
// never share files. The seed is 0 unless the tests are shuffled, so a later run can land on the
// same folder; that is why it is cleared before a test as well as after it.
struct SettingsFile : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("termfield-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from dir, so it must stay declared after it: members are initialised in the order they
    // are declared.
    std::filesystem::path file = dir / "settings.json";
    // The folder is removed and not made again. Tests that plant a file create it themselves,
    // while the others rely on Settings creating it on the first save.
    void SetUp() override { std::filesystem::remove_all(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SettingsFile, ValuesSurviveARestartAndMissingKeysReadTheDefault) {
    {
        // Neither folder nor file exists yet, so the read gives 0 and the first setInt has to
        // create both. The inner scope ends this object before the next one loads, so the values
        // below can come from the disk alone.
        engine::Settings s(file);
        EXPECT_EQ(s.getInt("winNum"), 0);
        s.setInt("winNum", 3);
        s.setInt("isEnglish", 1);
    }
    engine::Settings again(file);
    EXPECT_EQ(again.getInt("winNum"), 3);
    EXPECT_EQ(again.getInt("isEnglish"), 1);
    EXPECT_EQ(again.getInt("missing", 42), 42);
    for (auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "settings.json") << "no temporary file is left behind";
}

TEST_F(SettingsFile, ADamagedFileIsKeptAsideWithAWarning) {
    // Three kinds of damage: JSON that breaks off, valid JSON whose top level is not an object,
    // and an object with a value of the wrong type.
    for (const char* text : {"{ \"winNum\": 3", "[1, 2]", "{ \"winNum\": \"many\" }"}) {
        std::filesystem::create_directories(dir);
        std::ofstream(file) << text;
        std::vector<std::string> warnings;
        // The sink goes in before the constructor, because loading and its warning happen there.
        // It writes to the local vector by reference, so the old sink must be back before this
        // round ends.
        auto old =
            engine::log::setSink([&](engine::log::Level, const std::string& l) { warnings.push_back(l); });
        engine::Settings s(file);
        engine::log::setSink(old);
        EXPECT_EQ(s.getInt("winNum"), 0) << text;
        ASSERT_EQ(warnings.size(), 1u) << text;
        EXPECT_NE(warnings[0].find("damaged"), std::string::npos);
        std::ifstream aside(dir / "settings.json.damaged");
        std::string kept((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(kept, text) << "the player's file is kept, not overwritten";
        // Once the damaged file is out of the way, saving works as usual: a second object reads
        // the 1 back from the disk.
        s.setInt("winNum", 1);
        EXPECT_EQ(engine::Settings(file).getInt("winNum"), 1);
        // Without this the next round would find settings.json.damaged taken and its text would go
        // to a numbered name instead.
        std::filesystem::remove_all(dir);
    }
}

// Runs the call with a temporary log sink and returns the lines it logged. The level is ignored,
// so a message of any level counts, and an empty result means complete silence.
std::vector<std::string> warningsOf(const std::function<void()>& run) {
    std::vector<std::string> warnings;
    auto old = engine::log::setSink([&](engine::log::Level, const std::string& l) { warnings.push_back(l); });
    run();
    engine::log::setSink(old);
    return warnings;
}

// A file that cannot be opened reads as an empty string, so comparing the result with a non-empty
// text also proves that the file exists.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Each load moves the file away, so the next round can write a new one in its place. The first
// copy has no number and the count starts at .2, with older copies left untouched.
TEST_F(SettingsFile, EveryDamagedFileIsKept) {
    std::filesystem::create_directories(dir);
    const char* damages[] = {"first damage", "second damage", "third damage"};
    for (const char* text : damages) {
        std::ofstream(file) << text;
        auto warnings = warningsOf([&] { engine::Settings s(file); });
        ASSERT_EQ(warnings.size(), 1u);
    }
    EXPECT_EQ(readAll(dir / "settings.json.damaged"), "first damage");
    EXPECT_EQ(readAll(dir / "settings.json.damaged.2"), "second damage");
    EXPECT_EQ(readAll(dir / "settings.json.damaged.3"), "third damage");
}

TEST_F(SettingsFile, ADamagedFileThatCannotBeMovedIsLeftAloneAndNotOverwritten) {
    std::filesystem::create_directories(dir);
    std::ofstream(file) << "{ \"winNum\": ";
    // Renaming a file needs write permission on its folder, not on the file. Read and execute
    // stay, so the file can still be opened and the load fails at the move, not at the read.
    std::filesystem::permissions(dir,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root writes into read-only folders anyway; /proc holds files that can be read but never
    // moved, and none of them is JSON.
    bool readOnly = ::access(dir.c_str(), W_OK) != 0;
    std::filesystem::path damaged = readOnly ? file : std::filesystem::path("/proc/self/status");
    std::string before = readAll(damaged);
    // An optional lets the object be constructed inside the lambda, where its warnings are caught,
    // and still live on for the later setInt.
    std::optional<engine::Settings> s;
    auto warnings = warningsOf([&] { s.emplace(damaged); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].find("kept it as"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("could not be moved aside"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("will not be saved"), std::string::npos) << warnings[0];
    // The load has already said that nothing will be saved, so a later change must not warn again.
    auto later = warningsOf([&] { s->setInt("winNum", 1); });
    // The streamed part runs only when the expectation fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(later.empty()) << later.front();
    EXPECT_EQ(s->getInt("winNum"), 1) << "the run keeps its settings in memory";
    // The text of /proc/self/status can differ from one read to the next, so only the test's own
    // file is compared.
    if (readOnly) {
        EXPECT_EQ(readAll(damaged), before) << "the damaged file is never written over";
    }
    // Write permission has to return before TearDown, which could not delete the file from a
    // read-only folder.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
}

TEST(Settings, AFailedSaveSaysWhy) {
    // /proc/self exists and takes no new files, for root too.
    engine::Settings s("/proc/self/termfield-settings.json");
    auto warnings = warningsOf([&] { s.setInt("winNum", 2); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not write settings"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("cannot create a file in /proc/self"), std::string::npos) << warnings[0];
    EXPECT_EQ(s.getInt("winNum"), 2);
}

// The limits are those of a 32-bit int: 2147483647 stays and 2147483648 goes. The last two values
// are the largest unsigned 64-bit number and one too big for 64 bits.
TEST_F(SettingsFile, AValueBeyondThirtyTwoBitsIsDroppedForItsKeyAlone) {
    struct Case {
        const char* value;
        bool kept;
    } cases[] = {{"2147483647", true},   {"-2147483648", true},           {"2147483648", false},
                 {"-2147483649", false}, {"18446744073709551615", false}, {"99999999999999999999", false}};
    for (auto& c : cases) {
        std::filesystem::create_directories(dir);
        // The tested key stands between two good ones, so the checks show that reading goes on
        // past a dropped value.
        std::ofstream(file) << "{ \"isEnglish\": 1, \"winNum\": " << c.value << ", \"zeta\": 7 }";
        std::optional<engine::Settings> s;
        auto warnings = warningsOf([&] { s.emplace(file); });
        EXPECT_EQ(s->getInt("isEnglish"), 1) << c.value;
        EXPECT_EQ(s->getInt("zeta"), 7) << c.value;
        EXPECT_EQ(s->has("winNum"), c.kept) << c.value;
        EXPECT_EQ(warnings.size(), c.kept ? 0u : 1u) << c.value;
        if (!c.kept && !warnings.empty()) {
            EXPECT_NE(warnings[0].find("winNum"), std::string::npos) << warnings[0];
        }
        // A number out of range costs its key and one warning, but the file is not set aside,
        // unlike a value of the wrong type.
        EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.damaged")) << c.value;
        std::filesystem::remove_all(dir);
    }
}

TEST(Settings, RaisedCountersStopAtTheLimitsInsteadOfWrapping) {
    engine::Settings s;
    s.setInt("winNum", INT_MAX - 1);
    // The first raise reaches INT_MAX exactly and the second has to stay there. A missing key
    // counts from 0, so "fresh" becomes 1.
    EXPECT_EQ(s.raiseInt("winNum"), INT_MAX);
    EXPECT_EQ(s.raiseInt("winNum"), INT_MAX);
    s.setInt("low", INT_MIN);
    EXPECT_EQ(s.raiseInt("low", -1), INT_MIN);
    EXPECT_EQ(s.raiseInt("fresh"), 1);
}

} // namespace

TEST_F(SettingsFile, AValueOfTheWrongTypeIsDroppedForItsKeyAloneAndTheFileIsKeptAside) {
    // Whole-looking 80.0 and true are refused too, as nothing is converted to an integer. 1e400 is
    // valid JSON syntax but beyond a double, and still must not cost the other keys.
    for (const char* value : {"80.0", "\"7\"", "null", "1e400", "-1e400", "[80]", "{\"v\": 80}", "true"}) {
        std::filesystem::create_directories(dir);
        std::string text = std::string("{\"winNum\": 7, \"volume\": ") + value + ", \"isEnglish\": 1}";
        std::ofstream(file) << text;
        std::optional<engine::Settings> s;
        auto warnings = warningsOf([&] { s.emplace(file); });
        EXPECT_EQ(s->getInt("winNum"), 7) << value;
        EXPECT_EQ(s->getInt("isEnglish"), 1) << value;
        EXPECT_FALSE(s->has("volume")) << value;
        ASSERT_EQ(warnings.size(), 1u) << value;
        EXPECT_NE(warnings[0].find("\"volume\""), std::string::npos) << warnings[0];
        EXPECT_EQ(readAll(dir / "settings.json.damaged"), text) << "the player's file is kept as it was";
        // The file now holds the good values only, and reads back without a complaint.
        std::optional<engine::Settings> again;
        EXPECT_TRUE(warningsOf([&] { again.emplace(file); }).empty()) << value;
        EXPECT_EQ(again->getInt("winNum"), 7) << value;
        EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.damaged.2")) << value;
        std::filesystem::remove_all(dir);
    }
}

TEST_F(SettingsFile, AFolderWhereTheFileShouldBeIsReportedAndLeftAlone) {
    // Creating a folder below the settings path turns settings.json itself into a folder that is
    // not empty.
    std::filesystem::create_directories(file / "inside");
    std::optional<engine::Settings> s;
    auto warnings = warningsOf([&] { s.emplace(file); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("is a folder"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("damaged"), std::string::npos) << warnings[0];
    EXPECT_TRUE(warningsOf([&] { s->setInt("winNum", 1); }).empty()) << "nothing is tried";
    EXPECT_EQ(s->getInt("winNum"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.damaged"));
}

TEST_F(SettingsFile, ASymlinkedFileStaysALinkAndItsTargetGetsTheNewValues) {
    std::filesystem::create_directories(dir / "dotfiles");
    std::ofstream(dir / "dotfiles" / "termfield.json") << "{\"winNum\": 2}";
    // The relative target is resolved from the link's own folder, so it means
    // dir/dotfiles/termfield.json.
    std::filesystem::create_symlink("dotfiles/termfield.json", file);
    {
        engine::Settings s(file);
        EXPECT_EQ(s.getInt("winNum"), 2);
        s.setInt("winNum", 3);
    }
    // Renaming a new file over the link's path would put a plain file there and leave the target
    // at 2, so the save has to reach the target itself.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(engine::Settings(dir / "dotfiles" / "termfield.json").getInt("winNum"), 3);
}

TEST_F(SettingsFile, ADefaultReadsUntilAValueIsStoredAndIsNeverWritten) {
    {
        engine::Settings s(file);
        s.setDefault("isEnglish", 1);
        EXPECT_EQ(s.getInt("isEnglish"), 1);
        EXPECT_FALSE(s.has("isEnglish"));
        s.setInt("winNum", 2); // writes the file
        s.setInt("isEnglish", 0);
        EXPECT_EQ(s.getInt("isEnglish"), 0) << "a stored value wins over the default";
    }
    engine::Settings again(file);
    // The fallback 7 tells a stored 0 from a missing key, which would read as 7.
    EXPECT_EQ(again.getInt("isEnglish", 7), 0);
    {
        engine::Settings fresh(dir / "other.json");
        fresh.setDefault("isEnglish", 1);
        fresh.setInt("winNum", 1);
    }
    EXPECT_FALSE(engine::Settings(dir / "other.json").has("isEnglish")) << "the default is not stored";
}
