// Reading a content file's text as JSON: every problem is a ContentError that names the file.
#pragma once

#include "engine/content/fields.h"

#include <string>

namespace engine {

// Content nests far less deep than this (a scene's objects and their children); a deeper file
// is refused before the loader's recursive walks could run out of stack on it.
constexpr int kContentJsonDepth = 256;

// Parses `text`, the content of `file`: a syntax error, a number too large for a double or
// nesting deeper than kContentJsonDepth fails naming the file (and the place).
Json parseContentJson(const std::string& text, const std::string& file);

} // namespace engine
