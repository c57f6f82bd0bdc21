// A first start speaks the system's language: the first locale variable set decides.
#include "game/frontend/locale_language.h"

#include <gtest/gtest.h>

namespace {

struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    bool english;
};

class LocaleLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleLanguage, TheFirstVariableSetDecides) {
    const auto& c = GetParam();
    EXPECT_EQ(game::localeIsEnglish(c.lcAll, c.lcMessages, c.lang), c.english)
        << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
        << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
        << " LANG=" << (c.lang ? c.lang : "(unset)");
}

INSTANTIATE_TEST_SUITE_P(Table, LocaleLanguage,
                         ::testing::Values(LocaleCase{nullptr, nullptr, nullptr, true},        // nothing set
                                           LocaleCase{nullptr, nullptr, "zh_CN.UTF-8", false}, // LANG alone
                                           LocaleCase{nullptr, nullptr, "zh_TW.UTF-8", false}, // any Chinese
                                           LocaleCase{nullptr, nullptr, "en_GB.UTF-8", true},  //
                                           LocaleCase{nullptr, nullptr, "C.UTF-8", true},      // the C locale
                                           LocaleCase{nullptr, nullptr, "de_DE", true}, // another language
                                           LocaleCase{nullptr, "zh_CN", "en_US",
                                                      false}, // LC_MESSAGES over LANG
                                           LocaleCase{"en_US", "zh_CN", "zh_CN", true},  // LC_ALL over both
                                           LocaleCase{"zh_HK", "en_US", "en_US", false}, //
                                           LocaleCase{"", "", "zh_SG.UTF-8", false},  // empty counts as unset
                                           LocaleCase{"", "fr_FR", "zh_CN", true},    //
                                           LocaleCase{nullptr, nullptr, "z", true})); // shorter than "zh"

} // namespace
