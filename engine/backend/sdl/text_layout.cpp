#include "engine/backend/sdl/text_layout.h"

namespace engine {

namespace {

// Length in bytes of the UTF-8 sequence starting with `lead` (1 for stray bytes).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Joins the payload bits of the sequence: E4 B8 AD gives 0x4000 + 0xE00 + 0x2D = 0x4E2D. The
// caller must make sure that `len` bytes exist; continuation bytes are not checked. The result
// only classifies the character, while the output keeps the original bytes.
char32_t decode(const std::string& s, std::size_t at, std::size_t len) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    switch (len) {
    case 2:
        return char32_t(b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
        return char32_t(b(0) & 0x0F) << 12 | char32_t(b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    case 4:
        return char32_t(b(0) & 0x07) << 18 | char32_t(b(1) & 0x3F) << 12 | char32_t(b(2) & 0x3F) << 6 |
               (b(3) & 0x3F);
    default:
        return b(0);
    }
}

// Characters that can stand alone on either side of a break: CJK ideographs, kana, hangul,
// full-width forms and CJK punctuation.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool closesLine(char32_t c) {
    static constexpr char32_t closing[] = {U'，', U'。', U'！', U'？', U'、', U'；', U'：',
                                           U'）', U'」', U'』', U'》', U'〉', U'】', U'…',
                                           U',',  U'.',  U'!',  U'?',  U';',  U':',  U')'};
    for (char32_t x : closing)
        if (c == x) return true;
    return false;
}

// With all three flags false the token is a single character that allows a break on either side.
struct Token {
    std::string text;
    bool word = false; // letters and digits that glue together
    bool space = false;
    bool closing = false; // may not start a line
};

std::vector<Token> tokens(const std::string& paragraph) {
    std::vector<Token> out;
    for (std::size_t i = 0; i < paragraph.size();) {
        // A sequence cut off at the end of the text is shortened to the bytes left, so decode
        // stays inside the string.
        std::size_t len =
            std::min(sequenceLength(static_cast<unsigned char>(paragraph[i])), paragraph.size() - i);
        char32_t c = decode(paragraph, i, len);
        std::string piece = paragraph.substr(i, len);
        i += len;
        Token t{piece, false, c == U' ' || c == U'\t', closesLine(c)};
        t.word = !t.space && !t.closing && !breaksAnywhere(c);
        // The point or comma inside a number such as 0.05 or 1,000 belongs to it.
        bool digitNext = i < paragraph.size() && paragraph[i] >= '0' && paragraph[i] <= '9';
        // In "0.05" the point follows a word and precedes a digit, so it glues; in "3, 4" a space
        // follows the comma, which stays a closing mark.
        if ((c == U'.' || c == U',') && digitNext && !out.empty() && out.back().word)
            t = {piece, true, false, false};
        if (t.word && !out.empty() && out.back().word)
            out.back().text += piece;
        else
            out.push_back(t);
    }
    return out;
}

void trimSpaces(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
}

void wrapParagraph(const std::string& paragraph, int width, const MeasureText& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    std::size_t lastStart = 0; // where the line's last token that may start a line begins
    bool broke = false;
    for (const Token& t : tokens(paragraph)) {
        if (broke && line.empty() && t.space) continue; // a wrapped line starts at its first word
        std::string kept = line, candidate = line + t.text;
        trimSpaces(kept);
        trimSpaces(candidate);
        if (width > 0 && !kept.empty() && !t.space && measure(candidate) > width) {
            if (!t.closing) {
                lines.push_back(kept);
                line.clear();
                broke = true;
            } else if (lastStart > 0) {
                // Closing punctuation stays with the word before it: both go down a line,
                // rather than the mark hanging past the width.
                std::string head = line.substr(0, lastStart);
                trimSpaces(head);
                if (!head.empty()) {
                    lines.push_back(head);
                    line = line.substr(lastStart);
                    broke = true;
                }
            }
        }
        if (!t.space && !t.closing) lastStart = line.size();
        line += t.text;
    }
    trimSpaces(line);
    lines.push_back(line);
}

} // namespace

std::vector<std::string> wrapText(const std::string& text, int width, const MeasureText& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Runs once more after the last newline: "a\n\nb" gives "a", "" and "b", "a\n" gives "a" and
    // "", and an empty text gives one empty line.
    while (true) {
        std::size_t end = text.find('\n', start);
        wrapParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start), width,
                      measure, lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

} // namespace engine
