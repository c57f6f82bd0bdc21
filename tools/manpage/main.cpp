// termfield_manpage README.md VERSION OUT: writes the manual page termfield(6) from the README.
#include "readme_manual.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: termfield_manpage README.md VERSION OUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "termfield_manpage: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<manpage::Manual> manual = manpage::readReadme(text.str(), error);
    if (!manual) {
        std::cerr << "termfield_manpage: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    // Written beside the target and renamed, so a failed write never leaves half a page.
    std::string part = std::string(argv[3]) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << manpage::renderPage(*manual, argv[2]);
        if (!out.flush()) {
            std::cerr << "termfield_manpage: cannot write " << part << "\n";
            return 1;
        }
    }
    if (std::rename(part.c_str(), argv[3]) != 0) {
        std::cerr << "termfield_manpage: cannot rename " << part << " to " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
