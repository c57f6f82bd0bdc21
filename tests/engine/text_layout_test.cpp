// Breaking texts into lines for a box: words, Chinese characters, punctuation, newlines.
#include "engine/backend/sdl/text_layout.h"

#include <gtest/gtest.h>

namespace {

// Every character (UTF-8 code point) is 10 pixels wide.
int measure(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n * 10;
}

TEST(TextLayout, LinesBreakWhereTheyMay) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"sow and reap", 0, {"sow and reap"}},
        {"sow and reap", 120, {"sow and reap"}},
        {"sow and reap", 80, {"sow and", "reap"}},
        {"sow and reap", 30, {"sow", "and", "reap"}}, // a word wider than the box keeps its line
        {"sow   and", 40, {"sow", "and"}},            // spaces at a break go
        {"first\nsecond", 0, {"first", "second"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"春种秋收守住田野", 40, {"春种秋收", "守住田野"}},
        // The comma never starts a line, nor hangs past the width: it takes the character
        // before it down with it.
        {"春种秋收，守住田野", 40, {"春种秋", "收，守住", "田野"}},
        {"春种秋，守住田野", 40, {"春种秋，", "守住田野"}},
        {"sow coins, reap", 80, {"sow", "coins,", "reap"}},
        {"射速+0.05，伤害", 60, {"射速", "+0.05，", "伤害"}},
        {"收。」再", 30, {"收。」", "再"}},         // a mark alone on a full line keeps its place
        {"春种秋收。」", 40, {"春种秋", "收。」"}}, // two marks go down with their character
        {"金币 coin 12", 70, {"金币 coin", "12"}},
        {"金币coin", 30, {"金币", "coin"}}, // a word right after Chinese still breaks off
        {"", 50, {""}},
        {"hit +0.05 more", 60, {"hit", "+0.05", "more"}}, // a number keeps its point
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::wrapText(c.text, c.width, measure), c.lines) << c.text << " @" << c.width;
}

} // namespace
