// termfield_synth: renders sound scores (.synth, see synth.h) into Ogg Vorbis or WAV files.
//
//   termfield_synth content/sounds/bgm_spring.synth     writes content/sounds/bgm_spring.ogg
//                                                       (or .wav: the score's "format" says)
//   termfield_synth a.synth b.synth                     one file next to each
//   termfield_synth in.synth -o out.wav                 the output's extension picks the format
//   termfield_synth --measure a.synth b.synth           writes nothing; prints a table of each
//                                                       sound's length and loudness
#include "synth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

// Returns the exit status for a bad command line, so main can return the call directly. It differs
// from the 1 given when a file fails.
int usage() {
    std::cerr << "usage: termfield_synth FILE.synth... | termfield_synth FILE.synth -o OUT.ogg|OUT.wav\n"
                 "       termfield_synth --measure FILE.synth...\n";
    return 2;
}

// What is left of a score once rendered: the samples plus the two settings needed to encode them.
// The quality matters for Ogg output only.
struct Score {
    synth::Rendered rendered;
    double quality = 0;
    std::string format;
};

// Reads, parses and renders one score, for both writing and measuring. A file that can't be read
// or a synth::Error is reported here and gives an empty result, so callers just pass the failure
// on. Clipped samples bring a warning, but the score still counts as rendered.
std::optional<Score> renderScore(const std::filesystem::path& input) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << input.string() << ": cannot read\n";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        synth::Sound sound = synth::parse(text.str());
        Score score{synth::render(sound), sound.quality, sound.format};
        if (score.rendered.clipped > 0)
            std::cerr << input.string() << ": warning: " << score.rendered.clipped
                      << " samples clipped; lower the gain or volumes\n";
        return score;
    } catch (const synth::Error& e) {
        // Printed as file:line: message, with the line taken from the error.
        std::cerr << input.string() << ":" << e.line() << ": " << e.what() << '\n';
        return std::nullopt;
    }
}

bool write(const std::filesystem::path& output, const std::vector<std::uint8_t>& bytes) {
    // Written beside and renamed, so a failed write never leaves half a file in content/.
    std::filesystem::path temporary = output;
    // Appends to the whole name, so a.ogg becomes a.ogg.part in the same directory, and the rename
    // stays within one directory.
    temporary += ".part";
    {
        // The inner block ends the stream's life, and so closes the file, before the rename.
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
        // The message is printed before this, because remove overwrites ec.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool renderFile(const std::filesystem::path& input, std::filesystem::path output) {
    auto score = renderScore(input);
    if (!score) return false;
    const synth::Rendered* r = &score->rendered;
    if (output.empty()) output = std::filesystem::path(input).replace_extension("." + score->format);
    std::vector<std::uint8_t> bytes;
    // The comparison is exact, so ".WAV" is refused.
    if (output.extension() == ".wav") {
        bytes = synth::wavFile(r->samples, r->rate, r->channels);
    } else if (output.extension() == ".ogg") {
        // oggFile throws when the encoder rejects the combination of channels, rate and quality;
        // caught here, it costs this file alone and the remaining inputs still run.
        try {
            bytes = synth::oggFile(*r, score->quality);
        } catch (const std::runtime_error& e) {
            std::cerr << input.string() << ": " << e.what() << '\n';
            return false;
        }
    } else {
        std::cerr << output.string() << ": the output must end in .ogg or .wav\n";
        return false;
    }
    if (!write(output, bytes)) return false;
    std::cout << output.string() << ": " << r->seconds() << " s, " << bytes.size() / 1024 << " KiB\n";
    return true;
}

// Prints one row of the Markdown table whose heading main writes, so the order of the cells must
// match it.
bool measureFile(const std::filesystem::path& input) {
    auto score = renderScore(input);
    if (!score) return false;
    const synth::Rendered* r = &score->rendered;
    synth::Loudness l = synth::measure(*r);
    std::cout << std::fixed << std::setprecision(1) << "| " << input.stem().string() << " | " << r->seconds()
              << " | " << (r->channels == 2 ? "stereo" : "mono") << " | " << l.peak << " | " << l.rms << " | "
              << l.loudest << " |\n";
    return true;
}

} // namespace

// Reads the arguments in any order, then renders or measures the inputs one by one. It returns 0
// when all succeeded, 1 when at least one failed and 2 for a bad command line.
int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path output;
    bool measuring = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o") {
            // Rejects -o without a path after it, and a second -o once an output is set.
            if (i + 1 >= argc || !output.empty()) return usage();
            output = argv[++i];
        } else if (a == "--measure") {
            measuring = true;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else {
            inputs.emplace_back(a);
        }
    }
    // One output path can't serve several inputs, and measuring writes no file, so -o is refused
    // with either.
    if (inputs.empty() || (!output.empty() && (inputs.size() != 1 || measuring))) return usage();
    bool ok = true;
    if (measuring)
        std::cout << "| sound | seconds | channels | peak dBFS | RMS dBFS | loudest 300 ms dBFS |\n"
                     "|---|---|---|---|---|---|\n";
    for (auto& input : inputs) {
        if (measuring) {
            // The call stands left of && so that it runs even after an earlier failure; the other
            // way round, the first bad file would skip the rest.
            ok = measureFile(input) && ok;
            continue;
        }
        ok = renderFile(input, output) && ok;
    }
    return ok ? 0 : 1;
}
