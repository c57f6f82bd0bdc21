// termfield_synth: renders sound descriptions (.synth, see synth.h) into WAV files.
//
//   termfield_synth content/sounds/bgm.synth                 writes content/sounds/bgm.wav
//   termfield_synth a.synth b.synth                          one WAV next to each
//   termfield_synth in.synth -o out.wav
#include "synth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

int usage() {
    std::cerr << "usage: termfield_synth FILE.synth... | termfield_synth FILE.synth -o OUT.wav\n";
    return 2;
}

bool renderFile(const std::filesystem::path& input, const std::filesystem::path& output) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input.string() << ": cannot read\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    synth::Rendered r;
    try {
        r = synth::render(synth::parse(text.str()));
    } catch (const synth::Error& e) {
        std::cerr << input.string() << ":" << e.line() << ": " << e.what() << '\n';
        return false;
    }
    std::vector<std::uint8_t> bytes = synth::wavFile(r.samples, r.rate);
    // Written beside and renamed, so a failed write never leaves half a file in content/.
    std::filesystem::path temporary = output;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << output.string() << ": cannot write\n";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, output, ec);
    if (ec) {
        std::cerr << output.string() << ": cannot write (" << ec.message() << ")\n";
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::cout << output.string() << ": " << static_cast<double>(r.samples.size()) / r.rate << " s\n";
    if (r.clipped > 0)
        std::cerr << input.string() << ": warning: " << r.clipped
                  << " samples clipped; lower the gain or volumes\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path output;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o") {
            if (i + 1 >= argc || !output.empty()) return usage();
            output = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else {
            inputs.emplace_back(a);
        }
    }
    if (inputs.empty() || (!output.empty() && inputs.size() != 1)) return usage();
    bool ok = true;
    for (auto& input : inputs) {
        std::filesystem::path out =
            output.empty() ? std::filesystem::path(input).replace_extension(".wav") : output;
        ok = renderFile(input, out) && ok;
    }
    return ok ? 0 : 1;
}
