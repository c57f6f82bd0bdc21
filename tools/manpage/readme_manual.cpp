/*
 * Works in two stages that meet in the Manual struct. readReadme cuts the Markdown into lines and
 * walks them once, keeping each part as raw Markdown, so escapes and backticks survive until
 * output. renderPage then passes each part through inlineRoff, which does the unescaping, the font
 * changes and the roff escaping in one place. The helpers share no state, and a README lacking a
 * part yields an error text instead of a partial Manual.
 */
#include "readme_manual.h"

#include <cctype>
#include <sstream>

namespace manpage {

namespace {

// A carriage return before the newline is dropped, so files with Windows line endings compare
// equal to the same literals. A final newline adds no empty last line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Strips spaces and tabs only. A blank line comes back as "", which the callers use as their test
// for one.
std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// rfind limited to position 0 can match only at the start, so it doesn't search the rest of the
// string.
bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The paragraph (lines up to a blank one, joined by spaces) starting at line i.
std::string paragraphAt(const std::vector<std::string>& ls, std::size_t i) {
    // Only a blank line or the end of the text stops the paragraph; a list or heading directly
    // beneath is joined in. The result never contains a newline, which the roff output relies on.
    std::string out;
    for (; i < ls.size() && !trim(ls[i]).empty(); ++i)
        out += (out.empty() ? "" : " ") + trim(ls[i]);
    return out;
}

// A table row's cells; "\|" inside a cell is a literal bar, not a column break.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::string cell;
    std::string body = trim(row);
    if (startsWith(body, "|")) body.erase(0, 1);
    // The closing bar is optional and goes only if it isn't escaped. The size test comes first so
    // that size() - 2 can't wrap around on a body of one character.
    if (!body.empty() && body.back() == '|' && (body.size() < 2 || body[body.size() - 2] != '\\'))
        body.pop_back();
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\\' && i + 1 < body.size() && body[i + 1] == '|') {
            // The escape stays in the cell, because inlineRoff resolves it later; here it only
            // must not split the row.
            cell += "\\|";
            ++i;
        } else if (body[i] == '|') {
            out.push_back(trim(cell));
            cell.clear();
        } else {
            cell += body[i];
        }
    }
    // The last cell has no bar left to end it, so it is added here. A row thus has at least one
    // cell, perhaps an empty one.
    out.push_back(trim(cell));
    return out;
}

// Plain text as roff: backslashes and minus signs escaped.
std::string escapeText(const std::string& text) {
    std::string out;
    // One pass over the input, so the backslashes added here are not escaped again. Text that
    // already holds roff sequences must not come through: "\fB" would be printed literally.
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// A code span: a flag with its value words ("--frames N") reads as the flag in bold and the
// words in italics; anything else is bold.
std::string codeRoff(const std::string& code) {
    // "--frames N" becomes "\fB\-\-frames\fR \fIN\fR". Only the first space splits, so several
    // value words share one italic run.
    if (startsWith(code, "--")) {
        std::size_t space = code.find(' ');
        if (space != std::string::npos)
            return "\\fB" + escapeText(code.substr(0, space)) + "\\fR \\fI" +
                   escapeText(code.substr(space + 1)) + "\\fR";
    }
    return "\\fB" + escapeText(code) + "\\fR";
}

// A line that roff would read as a request if it began with '.' or '\''.
std::string guardLine(const std::string& line) {
    // "\&" is roff's zero-width character: it prints nothing but moves the dot or quote off the
    // start of the line.
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) return "\\&" + line;
    return line;
}

// A paragraph under its own heading, without the label that heads it in the README
// ("Exit status: 0 on success" reads "0 on success" under EXIT STATUS).
std::string unlabelled(const std::string& paragraph, const std::string& label) {
    if (!startsWith(paragraph, label)) return paragraph;
    std::string rest = trim(paragraph.substr(label.size()));
    // The cast matters because toupper is undefined for negative char values, which UTF-8 bytes
    // can be. A digit, as in "0 on success", stays as it is.
    if (!rest.empty()) rest[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    return rest;
}

} // namespace

std::string inlineRoff(const std::string& markdown) {
    // "\|" is the table's escaped bar: a literal one.
    std::string md;
    // Done before spans are looked for, so an escaped bar inside a code span is resolved as well.
    for (std::size_t i = 0; i < markdown.size(); ++i) {
        if (markdown[i] == '\\' && i + 1 < markdown.size() && markdown[i + 1] == '|') {
            md += '|';
            ++i;
        } else {
            md += markdown[i];
        }
    }
    std::string out;
    std::string plain;
    // Ordinary text gathers in plain and is escaped here. It must be flushed before a span is
    // appended, or the order would change, and the span's own font sequences never pass through
    // escapeText.
    auto flush = [&] {
        out += escapeText(plain);
        plain.clear();
    };
    for (std::size_t i = 0; i < md.size();) {
        if (md[i] == '`') {
            // Without a closing backtick the character falls through to the end of the loop and is
            // kept as ordinary text; an unclosed "**" or "[" is treated likewise.
            std::size_t end = md.find('`', i + 1);
            if (end != std::string::npos) {
                flush();
                out += codeRoff(md.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
        } else if (md.compare(i, 2, "**") == 0) {
            std::size_t end = md.find("**", i + 2);
            if (end != std::string::npos) {
                flush();
                out += "\\fB" + escapeText(md.substr(i + 2, end - i - 2)) + "\\fR";
                i = end + 2;
                continue;
            }
        } else if (md[i] == '[') {
            std::size_t close = md.find("](", i);
            std::size_t end = close == std::string::npos ? close : md.find(')', close);
            if (end != std::string::npos) {
                // Link text joins plain, so it is escaped with its surroundings, and Markdown
                // inside it is not interpreted. "see [notes](n.md)" gives "see notes".
                plain += md.substr(i + 1, close - i - 1);
                i = end + 1;
                continue;
            }
        }
        plain += md[i++];
    }
    flush();
    return guardLine(out);
}

std::vector<std::string> flagNames(const std::string& cell) {
    std::vector<std::string> out;
    for (std::size_t i = 0; (i = cell.find("--", i)) != std::string::npos;) {
        std::size_t end = i + 2;
        while (end < cell.size() && (std::isalnum(static_cast<unsigned char>(cell[end])) || cell[end] == '-'))
            ++end;
        // A bare "--" with no name after it is skipped. The search resumes at end, so hyphens
        // within a name don't start another flag.
        if (end > i + 2) out.push_back(cell.substr(i, end - i));
        i = end;
    }
    return out;
}

std::optional<Manual> readReadme(const std::string& markdown, std::string& error) {
    std::vector<std::string> ls = lines(markdown);
    Manual m;
    bool inWhere = false, titled = false, fenced = false;
    for (std::size_t i = 0; i < ls.size(); ++i) {
        const std::string line = trim(ls[i]);
        // Code blocks (input script examples, commands) are never one of the parts.
        if (startsWith(line, "```")) {
            // The fence test runs on the trimmed line, so indented fences toggle too.
            fenced = !fenced;
            continue;
        }
        if (fenced) continue;
        if (startsWith(ls[i], "# ") && !titled) {
            titled = true;
            std::size_t p = i + 1;
            // Stops on a line with text or at the end, so the [0] below never indexes an empty
            // string.
            while (p < ls.size() && trim(ls[p]).empty())
                ++p;
            // Plain text only: a heading, table, list or picture right under the title is no intro.
            if (p < ls.size() && std::string("#|-!`").find(trim(ls[p])[0]) == std::string::npos)
                m.intro = paragraphAt(ls, p);
        } else if (startsWith(ls[i], "## ")) {
            // Any other "## " heading closes the section, while a "### " one doesn't match the
            // prefix and leaves it open.
            inWhere = line == "## Where things live";
        } else if (m.flags.empty() && startsWith(line, "|")) {
            std::vector<std::string> head = cells(line);
            if (head.size() == 2 && head[0] == "flag" && head[1] == "meaning") {
                // Skips two lines, the heading row and the separator under it, to reach the first
                // row of data.
                for (i += 2; i < ls.size() && startsWith(trim(ls[i]), "|"); ++i) {
                    std::vector<std::string> row = cells(ls[i]);
                    if (row.size() != 2) {
                        error = "line " + std::to_string(i + 1) + ": a row of the flag table with " +
                                std::to_string(row.size()) + " cells (expected 2: flag and meaning)";
                        return std::nullopt;
                    }
                    m.flags.push_back({row[0], row[1]});
                }
                // The inner loop stopped on the first line after the table; stepping back lets the
                // outer ++i land on it, so that it is examined too.
                --i;
            }
        } else if (startsWith(line, "Exit status:") && m.exitStatus.empty()) {
            m.exitStatus = paragraphAt(ls, i);
        } else if (startsWith(line, "Controls:") && m.controls.empty()) {
            m.controls = paragraphAt(ls, i);
        } else if (inWhere && startsWith(ls[i], "- ")) {
            std::string bullet = trim(ls[i].substr(2));
            // Lines indented by two spaces continue the bullet, so a nested item is folded into
            // its parent's text.
            while (i + 1 < ls.size() && startsWith(ls[i + 1], "  ") && !trim(ls[i + 1]).empty())
                bullet += " " + trim(ls[++i]);
            m.files.push_back(bullet);
        }
    }
    // Names just the first missing part, in this order, so a README lacking several reports them
    // one run at a time.
    const char* missing = m.intro.empty()        ? "a first paragraph under the \"# \" title"
                          : m.flags.empty()      ? "a table headed \"| flag | meaning |\""
                          : m.exitStatus.empty() ? "a paragraph beginning \"Exit status:\""
                          : m.controls.empty()   ? "a paragraph beginning \"Controls:\""
                          : m.files.empty()      ? "bullets (\"- \") under \"## Where things live\""
                                                 : nullptr;
    if (missing) {
        error = std::string("no ") + missing;
        return std::nullopt;
    }
    return m;
}

std::string renderPage(const Manual& m, const std::string& version) {
    std::string out;
    out += ".\\\" Written from the README by termfield_manpage; edit the README instead.\n";
    out += ".TH TERMFIELD 6 \"\" \"Termfield " + escapeText(version) + "\" \"Games\"\n";
    out += ".SH NAME\n";
    out += "termfield \\- a 2D farming\\-defence game\n";
    out += ".SH SYNOPSIS\n";
    out += ".B termfield\n";
    out += ".RI [ options ]\n";
    out += ".SH DESCRIPTION\n";
    // Each piece must come out as a single line, since guardLine protects only the first character
    // of what it is given.
    out += inlineRoff(m.intro) + "\n";
    out += ".SH OPTIONS\n";
    for (const Flag& f : m.flags) {
        out += ".TP\n";
        out += inlineRoff(f.name) + "\n";
        // ".TP" takes the next line as the tag and what follows as its body, so an empty meaning
        // gets a placeholder to keep the entry complete.
        out += inlineRoff(f.meaning.empty() ? "(no description)" : f.meaning) + "\n";
    }
    out += ".SH EXIT STATUS\n";
    // The label is removed from the raw text, before escaping can alter it.
    out += inlineRoff(unlabelled(m.exitStatus, "Exit status:")) + "\n";
    out += ".SH CONTROLS\n";
    out += inlineRoff(unlabelled(m.controls, "Controls:")) + "\n";
    out += ".SH FILES\n";
    for (const std::string& f : m.files) {
        out += ".IP \\(bu 2\n";
        out += inlineRoff(f) + "\n";
    }
    // The formats the options refer to (input scripts, recordings, dumps) are told in the README.
    out += ".SH SEE ALSO\n";
    // Already written as roff, so it is appended directly; inlineRoff would escape its font
    // changes.
    out +=
        "The README, installed as \\fBshare/doc/termfield/README.md\\fR beside the game's "
        "\\fBshare/termfield\\fR "
        "(\\fB/usr/share/doc/termfield/README.md\\fR from the Debian package): input scripts, recordings and "
        "state dumps.\n";
    return out;
}

} // namespace manpage
