/*
 * Synthesises a sine tone and encodes it in memory as an Ogg Vorbis stream. Samples go into the
 * Vorbis analysis state in chunks, come out as blocks, then as packets, and the Ogg stream gathers
 * those into pages that are appended to one string. The three header packets must go in before the
 * audio, and the end must be signalled so that the encoder gives up its last blocks.
 */
#include "ToneWriter.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace makeclip {

namespace {

constexpr double kPi = 3.14159265358979323846;

void AppendPages(std::string& out, ogg_stream_state& stream, bool flush)
{
    ogg_page page;
    // Pageout yields a page only once enough data has gathered, while flush forces out whatever is
    // left, so flushing is kept for the headers and the end.
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) > 0) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}

} // namespace

std::string MakeOggTone(const ToneSettings& settings)
{
    if (settings.seconds <= 0 || settings.rate < 8000 || settings.channels < 1 || settings.channels > 2)
        return {};
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, settings.channels, settings.rate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_packet id, comment, books;
    vorbis_analysis_headerout(&vd, &vc, &id, &comment, &books);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comment);
    ogg_stream_packetin(&stream, &books);
    // Flushing here makes the first audio packet start on a fresh page, as Vorbis in Ogg requires.
    AppendPages(out, stream, true);

    const long total = static_cast<long>(settings.seconds * settings.rate);
    const long chunk = 1024;
    long done = 0;
    bool more = true;
    while (more) {
        // One second at 44100 Hz gives 43 chunks of 1024, one of 68, then a count of 0 that takes
        // the end branch.
        const long count = std::min(chunk, total - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                // Time comes from the position in the whole tone, not in the chunk, so the wave
                // runs on without a jump at chunk borders.
                const double t = static_cast<double>(done + i) / settings.rate;
                const float v = static_cast<float>(settings.amplitude * std::sin(2 * kPi * settings.frequency * t));
                for (int c = 0; c < settings.channels; ++c)
                    buffer[c][i] = v;
            }
            done += count;
            vorbis_analysis_wrote(&vd, static_cast<int>(count));
        } else {
            vorbis_analysis_wrote(&vd, 0); // the end of the stream
            more = false;
        }
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&stream, &op);
                AppendPages(out, stream, false);
            }
        }
    }
    AppendPages(out, stream, true);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace makeclip
