#pragma once
// Reads the player-facing parts of the README (the intro, the flag table, the exit status, the
// controls and where files live) and writes them as a roff manual page in section 6.

#include <optional>
#include <string>
#include <vector>

namespace manpage {

struct Flag {
    std::string name;    // the flag cell as written, e.g. "`--frames N`" or "`--fullscreen`, `--windowed`"
    std::string meaning; // the meaning cell
};

struct Manual {
    std::string intro;              // the first paragraph under the title
    std::vector<Flag> flags;        // the rows of the `| flag | meaning |` table, in order
    std::string exitStatus;         // the paragraph that begins "Exit status:"
    std::string controls;           // the paragraph that begins "Controls:"
    std::vector<std::string> files; // the bullets under "## Where things live"
};

// Splits a README into the parts above. Each part must be there: a missing one is an error that
// says what was looked for (the README is what a reader of the page sees, so nothing is guessed).
std::optional<Manual> readReadme(const std::string& markdown, std::string& error);

// Inline Markdown as roff: `code` in bold (a flag's value words in italics), **strong** in bold,
// [links](...) as their text, "\|" as "|", backslashes, minus signs and line-leading dots escaped.
std::string inlineRoff(const std::string& markdown);

// The whole page; version goes into the footer.
std::string renderPage(const Manual& manual, const std::string& version);

// Every "--flag" named in a flag cell, in order ("`--fullscreen`, `--windowed`" names two).
std::vector<std::string> flagNames(const std::string& cell);

} // namespace manpage
