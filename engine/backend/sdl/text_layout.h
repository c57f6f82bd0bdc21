// Breaking a text into lines that fit a width. Lines break at newlines, at spaces between
// words, and between any two Chinese characters; closing punctuation (，。！？ and the like)
// never starts a line. A word wider than the width keeps a line of its own. Measuring is left
// to the caller, so this stays free of fonts and testable.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Width of a piece of text in pixels.
using MeasureText = std::function<int(const std::string&)>;

// The lines of `text`, none wider than `width` where breaking allows (width <= 0: break only
// at newlines). Spaces at a break are dropped.
std::vector<std::string> wrapText(const std::string& text, int width, const MeasureText& measure);

} // namespace engine
