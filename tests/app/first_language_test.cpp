// The language of a first start: the system's locale until the player picks one; a stored
// choice wins, and the locale's guess is never written to the settings.
#include "support/program.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct FirstStart {
    const char* name;
    const char* locale;  // environment assignments of the run
    const char* stored;  // the settings file before the run (null: none)
    const char* counter; // the title's completion counter line
};

class FirstLanguage : public ::testing::TestWithParam<FirstStart> {};

TEST_P(FirstLanguage, TheTitleSpeaksTheLocaleUntilAChoiceIsStored) {
    const auto& c = GetParam();
    std::string home = testing_support::tempPath(std::string("first-language-") + c.name);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home + "/termfield");
    if (c.stored) std::ofstream(home + "/termfield/settings.json") << c.stored;
    std::string dump = home + "/dump.json";
    auto r = testing_support::runProgram("--headless --frames 5 --dump " + dump,
                                         std::string(c.locale) + " XDG_CONFIG_HOME=" + home +
                                             " XDG_DATA_HOME=" + home);
    ASSERT_EQ(r.status, 0) << r.output;
    auto d = testing_support::Dump::read(dump);
    EXPECT_EQ((*d.byName("line"))["components"]["Text"]["text"], c.counter);
    std::ifstream settings(home + "/termfield/settings.json");
    std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    if (!c.stored)
        EXPECT_EQ(text.find("isEnglish"), std::string::npos) << "the guess is not stored: " << text;
    std::filesystem::remove_all(home);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, FirstLanguage,
    ::testing::Values(FirstStart{"Chinese", "LC_ALL= LC_MESSAGES= LANG=zh_CN.UTF-8", nullptr, "通关次数：0"},
                      FirstStart{"English", "LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8", nullptr,
                                 "Number of game completions:0"},
                      FirstStart{"AllOverLang", "LC_ALL=zh_TW.UTF-8 LC_MESSAGES= LANG=en_US.UTF-8", nullptr,
                                 "通关次数：0"},
                      FirstStart{"StoredChoiceWins", "LC_ALL= LC_MESSAGES= LANG=en_GB.UTF-8",
                                 "{\"isEnglish\": 0}", "通关次数：0"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
