// Ogg Vorbis output through libvorbis, the reference encoder. Only this tool links it: the
// game reads the files through SDL_mixer.
#include "synth.h"

#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace synth {

namespace {

// Any fixed number: a random serial, as encoders usually pick, would change the bytes on
// every render.
constexpr int kSerial = 0x7465726d;

struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool analysing = false;
    std::vector<std::uint8_t> out;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
        ogg_stream_init(&stream, kSerial);
    }
    ~Encoder() {
        ogg_stream_clear(&stream);
        if (analysing) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void page(const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    }

    // Hands the encoder's finished blocks to the stream and writes out every full page.
    void drain() {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page p;
                while (ogg_stream_pageout(&stream, &p))
                    page(p);
            }
        }
    }
};

} // namespace

std::vector<std::uint8_t> oggFile(const Rendered& r, double quality) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, r.channels, r.rate, static_cast<float>(quality)) != 0)
        throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(r.channels) +
                                 " channels at " + std::to_string(r.rate) + " Hz, quality " +
                                 std::to_string(quality));
    vorbis_comment_add_tag(&e.comment, "ENCODER", "termfield_synth");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.analysing = true;

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page p;
    while (ogg_stream_flush(&e.stream, &p)) // the audio starts on a page of its own
        e.page(p);

    const std::size_t frames = r.samples.size() / r.channels;
    constexpr std::size_t kChunk = 4096;
    for (std::size_t at = 0; at < frames; at += kChunk) {
        std::size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i)
            for (int ch = 0; ch < r.channels; ++ch)
                buffer[ch][i] = r.samples[(at + i) * r.channels + ch] / 32768.0f;
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        e.drain();
    }
    vorbis_analysis_wrote(&e.dsp, 0); // the end of the stream
    e.drain();
    while (ogg_stream_flush(&e.stream, &p))
        e.page(p);
    return std::move(e.out);
}

} // namespace synth
