// The manual page written from the README: inline Markdown as roff, the parts it reads and the
// errors for a README that lacks one, and that the README's flag table, the built page and the
// program's --help name the same flags.
#include "support/program.h"
#include "tools/manpage/readme_manual.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

// Table-driven cases pin down the conversion of single strings, and the README sample below feeds
// the tests of reading a whole document. The sample is shared: one test reads it as it stands, the
// next cuts or replaces pieces of it, so a change to its text or line count shows up in both. The
// last test leaves the sample behind and reduces the real README, the built page and the program's
// help output to sets of flag names, which it compares.
struct InlineCase {
    const char* markdown;
    const char* roff;
};

// Roff takes a line that starts with a dot or an apostrophe as a request, so such text needs the
// zero-width \& in front. A minus is written \- because a bare one may be set as a typographic
// hyphen, which breaks searching for or copying a flag.
TEST(ManPage, WritesInlineMarkdownAsRoff) {
    // Both columns are C++ literals, so "\\-" stands for the two characters \- in the page. The
    // last two rows must come back unchanged: a backtick without a partner is plain text, and so
    // is a character outside ASCII.
    const InlineCase cases[] = {
        {"`--headless`", "\\fB\\-\\-headless\\fR"},
        {"`--frames N`", "\\fB\\-\\-frames\\fR \\fIN\\fR"},                   // the value word in italics
        {"`--scene NAME\\|INDEX`", "\\fB\\-\\-scene\\fR \\fINAME|INDEX\\fR"}, // the table's escaped bar
        {"start in `content/scenes.json`", "start in \\fBcontent/scenes.json\\fR"},
        {"a back\\slash", "a back\\eslash"},
        {"1-2 -x", "1\\-2 \\-x"},
        {".damaged kept aside", "\\&.damaged kept aside"}, // never read as a request
        {"'quoted' first", "\\&'quoted' first"},
        {"see [the notes](docs/x.md) now", "see the notes now"},
        {"**strong** words", "\\fBstrong\\fR words"},
        {"an ` unclosed tick", "an ` unclosed tick"},
        {"ends …", "ends …"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markdown);
        EXPECT_EQ(manpage::inlineRoff(c.markdown), c.roff);
    }
}

// A value word after the flag is dropped and a hyphen inside a name is kept. Two dashes with no
// name attached are not a flag.
TEST(ManPage, NamesEveryFlagOfACell) {
    EXPECT_EQ(manpage::flagNames("`--fullscreen`, `--windowed`"),
              (std::vector<std::string>{"--fullscreen", "--windowed"}));
    EXPECT_EQ(manpage::flagNames("`--scene NAME\\|INDEX`"), (std::vector<std::string>{"--scene"}));
    EXPECT_EQ(manpage::flagNames("`--no-achievements`"), (std::vector<std::string>{"--no-achievements"}));
    EXPECT_TRUE(manpage::flagNames("plain -- words").empty());
}

const char* kReadme = "# Game\n"
                      "\n"
                      "A small game\n"
                      "in two lines.\n"
                      "\n"
                      "## The program\n"
                      "\n"
                      "```\n"
                      "# a comment, not a title\n"
                      "- not a file\n"
                      "| flag | meaning |\n"
                      "```\n"
                      "\n"
                      "| flag | meaning |\n"
                      "|---|---|\n"
                      "| `--a N` | first \\| second |\n"
                      "| `--b`, `--c` | |\n"
                      "\n"
                      "Exit status: 0 on success,\n"
                      "2 otherwise.\n"
                      "\n"
                      "Controls: the mouse.\n"
                      "\n"
                      "## Where things live\n"
                      "\n"
                      "- Settings:\n"
                      "  `settings.json`.\n"
                      "- Screenshots.\n"
                      "\n"
                      "## For engineers\n"
                      "\n"
                      "- not a file\n";

TEST(ManPage, ReadsThePartsOfTheReadme) {
    std::string error;
    auto m = manpage::readReadme(kReadme, error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->intro, "A small game in two lines.");
    ASSERT_EQ(m->flags.size(), 2u);
    EXPECT_EQ(m->flags[0].name, "`--a N`");
    // The cell is stored as Markdown, with its bar still escaped; only renderPage turns it into
    // "first | second".
    EXPECT_EQ(m->flags[0].meaning, "first \\| second");
    EXPECT_EQ(m->flags[1].name, "`--b`, `--c`");
    // An empty cell still makes a row, so a flag without a meaning is not lost.
    EXPECT_EQ(m->flags[1].meaning, "");
    EXPECT_EQ(m->exitStatus, "Exit status: 0 on success, 2 otherwise.");
    EXPECT_EQ(m->controls, "Controls: the mouse.");
    EXPECT_EQ(m->files, (std::vector<std::string>{"Settings: `settings.json`.", "Screenshots."}));

    // The label of a labelled paragraph becomes the section heading, so the text loses it and
    // starts with a capital: "Controls: the mouse." turns into "The mouse." under CONTROLS.
    std::string page = manpage::renderPage(*m, "1.2.3");
    EXPECT_NE(page.find(".TH TERMFIELD 6 \"\" \"Termfield 1.2.3\" \"Games\"\n"), std::string::npos);
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-a\\fR \\fIN\\fR\nfirst | second\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".SH NAME\ntermfield \\- "), std::string::npos); // the whatis line
    EXPECT_NE(page.find(".SH EXIT STATUS\n0 on success, 2 otherwise.\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".SH CONTROLS\nThe mouse.\n"), std::string::npos) << page;
}

struct MissingCase {
    const char* cut;      // a piece of the README left out
    const char* expected; // what the error says was looked for
};

TEST(ManPage, SaysWhatTheReadmeLacks) {
    const MissingCase cases[] = {
        {"A small game\nin two lines.\n", "a first paragraph under the \"# \" title"},
        {"| flag | meaning |\n", "a table headed \"| flag | meaning |\""},
        {"Exit status: 0 on success,\n2 otherwise.\n", "a paragraph beginning \"Exit status:\""},
        {"Controls: the mouse.\n", "a paragraph beginning \"Controls:\""},
        {"- Settings:\n  `settings.json`.\n- Screenshots.\n",
         "bullets (\"- \") under \"## Where things live\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        std::string text = kReadme;
        text.erase(text.rfind(c.cut), std::string(c.cut).size()); // the last copy: not the fenced one
        std::string error;
        EXPECT_FALSE(manpage::readReadme(text, error));
        EXPECT_EQ(error, std::string("no ") + c.expected);
    }
    std::string broken = kReadme;
    // 18 is the length of the row without its line break, so the lines after it keep their
    // numbers. The new row has three cells where two are allowed.
    broken.replace(broken.find("| `--b`, `--c` | |"), 18, "| `--b` | one | two |");
    std::string error;
    EXPECT_FALSE(manpage::readReadme(broken, error));
    EXPECT_EQ(error, "line 17: a row of the flag table with 3 cells (expected 2: flag and meaning)");
}

// A set, because the help text may name a flag more than once and in another order than the table.
std::set<std::string> allFlags(const std::string& text) {
    std::vector<std::string> names = manpage::flagNames(text);
    return {names.begin(), names.end()};
}

std::set<std::string> readmeFlags() {
    std::string error;
    auto m = manpage::readReadme(testing_support::readAll(TERMFIELD_README), error);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. After a
    // failed read the set stays empty, and the caller's minimum size fails too.
    EXPECT_TRUE(m) << error;
    std::set<std::string> out;
    if (m)
        for (const auto& f : m->flags)
            for (const auto& n : manpage::flagNames(f.name))
                out.insert(n);
    return out;
}

// The flags of the page's option list: the tagged lines after each .TP, minus signs unescaped.
std::set<std::string> pageFlags(const std::string& page) {
    std::set<std::string> out;
    std::istringstream in(page);
    // `tag` says that the line before was .TP; `options` says that the current section is OPTIONS.
    // Both must hold, so tagged lines of other sections add nothing.
    bool tag = false, options = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH", 0) == 0) options = line == ".SH OPTIONS";
        if (options && tag) {
            std::string plain;
            // The line \fB\-\-a\fR has to read \fB--a\fR before flagNames can find --a in it. The
            // extra step of `i` skips the second character of the pair.
            for (std::size_t i = 0; i < line.size(); ++i)
                if (line.compare(i, 2, "\\-") == 0) {
                    plain += '-';
                    ++i;
                } else {
                    plain += line[i];
                }
            auto names = manpage::flagNames(plain);
            out.insert(names.begin(), names.end());
        }
        // Set only after the line has been handled, so it applies to the next line and .TP itself
        // is not read as a tag.
        tag = line == ".TP";
    }
    return out;
}

TEST(ManPage, TheReadmeThePageAndTheProgramNameTheSameFlags) {
    std::set<std::string> readme = readmeFlags();
    // Without a lower limit, two empty sets would compare as equal.
    EXPECT_GE(readme.size(), 20u); // the real table, not a stray one
    std::string page = testing_support::readAll(TERMFIELD_MANUAL);
    ASSERT_FALSE(page.empty()) << "no manual page at " << TERMFIELD_MANUAL;
    EXPECT_EQ(pageFlags(page), readme) << "the built page and README.md list different flags";
    auto help = testing_support::runProgram("--help");
    EXPECT_EQ(help.status, 0);
    // The whole help output is searched, not just a list of options, so a flag mentioned anywhere
    // in it must be in the README's table.
    EXPECT_EQ(allFlags(help.output), readme) << "termfield --help and README.md's flag table differ";
}

} // namespace
