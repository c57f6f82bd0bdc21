// Where the game's content is when no --content is given, found from the program's own place:
//   <prefix>/bin/termfield             -> <prefix>/share/termfield (an installed game)
//   <build>/app/termfield + its note   -> the source tree's content/ (an uninstalled build)
// Nothing depends on the working directory, and moving an installed prefix, the build folder
// or the whole clone keeps working.
#pragma once

#include <filesystem>
#include <string>

namespace app {

// The content folder for the program at `program`; empty, with the places tried in `error`,
// when there is none.
std::filesystem::path findContent(const std::filesystem::path& program, std::string& error);

// The running program's own file.
std::filesystem::path runningProgram();

} // namespace app
