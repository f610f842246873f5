/*
 * Encodes RGB pictures into an Ogg file held in memory: Theora video plus, on request, a Vorbis
 * tone paced by the picture count. The constructor checks the settings, sets up the encoders and
 * writes the stream headers; only then does the writer count as valid. Each added picture is
 * converted to YCbCr inside a larger coded frame and encoded, and finished pages are appended to
 * one output string. A video packet is fetched one step late, so that the final one can still be
 * marked as the end of the stream when the writer is finished.
 */
#include "ClipWriter.h"

#include <libyuv.h>
#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace makeclip {

namespace {
constexpr int kAudioRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Rounds up to the multiple of 16 that Theora demands of coded frame sizes: 1 gives 16, 16 stays
// 16, 17 gives 32.
int RoundUp16(int v) { return (v + 15) & ~15; }

// Copies header and body at once, because an ogg_page only points into memory of its stream, which
// later libogg calls reuse.
void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}
} // namespace

struct ClipWriter::State {
    ClipSettings settings;
    bool valid = false;
    bool finished = false;
    // True while a picture has been encoded but its packet not yet fetched from the encoder.
    bool pendingPacket = false;
    std::string out;

    th_info info{};
    th_enc_ctx* encoder = nullptr;
    ogg_stream_state videoStream{};
    std::vector<uint8_t> planes[3];
    // Points into the buffers of planes, so those vectors must not be resized once the constructor
    // has filled this in.
    th_ycbcr_buffer ycbcr{};
    std::vector<uint8_t> argb;
    long framesIn = 0;

    // Audio
    bool audio = false;
    vorbis_info vi{};
    vorbis_comment vc{};
    vorbis_dsp_state vd{};
    vorbis_block vb{};
    ogg_stream_state audioStream{};
    long samplesOut = 0;

    // Without flush, libogg hands out a page only when enough data has gathered; with flush,
    // whatever is left goes out as a page, however small.
    void WritePages(ogg_stream_state& stream, bool flush)
    {
        ogg_page page;
        while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) > 0)
            AppendPage(out, page);
    }

    // Moves all audio that is ready through the encoder into Ogg packets. vorbis_analysis gets no
    // packet to fill, since the packets come out of the bitrate stage afterwards.
    void PumpAudio()
    {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op))
                ogg_stream_packetin(&audioStream, &op);
        }
    }

    // A quiet 440 Hz tone for the time of one more picture.
    void AddAudioForFrame()
    {
        // The target is computed from the total picture count, so rounding never adds up. At
        // 30000/1001 pictures a second the first picture brings 735 samples and the second 736,
        // for a total of 1471.
        long target = static_cast<long>(static_cast<double>(framesIn) * kAudioRate *
                                        settings.fpsDenominator / settings.fpsNumerator);
        long count = target - samplesOut;
        // At very high picture rates a picture may bring no new sample. A count of 0 must not
        // reach vorbis_analysis_wrote, which takes it as the end of the stream.
        if (count <= 0)
            return;
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(count));
        // The sine's argument counts from the start of the clip, so the tone runs on without a
        // click between pictures.
        for (long i = 0; i < count; ++i)
            buffer[0][i] = 0.1f * static_cast<float>(std::sin(2.0 * kPi * 440.0 * static_cast<double>(samplesOut + i) / kAudioRate));
        vorbis_analysis_wrote(&vd, static_cast<int>(count));
        samplesOut = target;
        PumpAudio();
    }

    // A nonzero last makes libtheora mark the packet as the end of the stream. On failure
    // pendingPacket stays set.
    bool TakeVideoPacket(int last)
    {
        ogg_packet op;
        if (th_encode_packetout(encoder, last, &op) <= 0)
            return false;
        ogg_stream_packetin(&videoStream, &op);
        pendingPacket = false;
        return true;
    }
};

ClipWriter::ClipWriter(const ClipSettings& settings) : mState(std::make_unique<State>())
{
    State& s = *mState;
    s.settings = settings;
    // A rejected setting returns with valid still false, and no encoder exists yet that would need
    // freeing.
    if (settings.width < 1 || settings.height < 1 || settings.width > 4096 || settings.height > 4096 ||
        settings.pictureX < 0 || settings.pictureY < 0 || settings.pictureX > 255 ||
        settings.fpsNumerator < 1 || settings.fpsDenominator < 1)
        return;

    th_info_init(&s.info);
    s.info.frame_width = static_cast<ogg_uint32_t>(RoundUp16(settings.pictureX + settings.width));
    s.info.frame_height = static_cast<ogg_uint32_t>(RoundUp16(settings.pictureY + settings.height));
    s.info.pic_width = static_cast<ogg_uint32_t>(settings.width);
    s.info.pic_height = static_cast<ogg_uint32_t>(settings.height);
    s.info.pic_x = static_cast<ogg_uint32_t>(settings.pictureX);
    s.info.pic_y = static_cast<ogg_uint32_t>(settings.pictureY);
    if (s.info.frame_height - s.info.pic_height - s.info.pic_y > 255)
        return;
    s.info.fps_numerator = static_cast<ogg_uint32_t>(settings.fpsNumerator);
    s.info.fps_denominator = static_cast<ogg_uint32_t>(settings.fpsDenominator);
    s.info.aspect_numerator = 1;
    s.info.aspect_denominator = 1;
    s.info.colorspace = TH_CS_UNSPECIFIED;
    s.info.pixel_fmt = settings.format == ChromaFormat::k444   ? TH_PF_444
                       : settings.format == ChromaFormat::k422 ? TH_PF_422
                                                                : TH_PF_420;
    // A target bitrate of 0 makes libtheora encode by quality alone.
    s.info.target_bitrate = 0;
    s.info.quality = settings.quality < 0 ? 0 : settings.quality > 63 ? 63 : settings.quality;
    s.info.keyframe_granule_shift = 6;
    s.encoder = th_encode_alloc(&s.info);
    if (!s.encoder)
        return;
    // Must be a writable variable, since libtheora writes the distance it settled on back through
    // the pointer.
    ogg_uint32_t keyint = static_cast<ogg_uint32_t>(settings.keyframeInterval < 1 ? 1 : settings.keyframeInterval);
    th_encode_ctl(s.encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &keyint, sizeof(keyint));

    const int fw = static_cast<int>(s.info.frame_width), fh = static_cast<int>(s.info.frame_height);
    // The frame sides are multiples of 16, so halving them for chroma is exact. A picture 50 wide
    // at offset 3 gets a frame 64 wide and, unless 4:4:4, chroma 32 wide.
    const int cw = settings.format == ChromaFormat::k444 ? fw : fw / 2;
    const int ch = settings.format == ChromaFormat::k420 ? fh / 2 : fh;
    // Luma 16 with chroma 128 is black in video range; the border around the picture keeps these
    // values for the whole clip.
    s.planes[0].assign(static_cast<size_t>(fw) * fh, 16);
    s.planes[1].assign(static_cast<size_t>(cw) * ch, 128);
    s.planes[2].assign(static_cast<size_t>(cw) * ch, 128);
    s.ycbcr[0] = {fw, fh, fw, s.planes[0].data()};
    s.ycbcr[1] = {cw, ch, cw, s.planes[1].data()};
    s.ycbcr[2] = {cw, ch, cw, s.planes[2].data()};
    s.argb.resize(static_cast<size_t>(settings.width) * settings.height * 4);

    // Streams sharing one Ogg file are told apart by serial number, so this one must differ from
    // the audio stream's.
    ogg_stream_init(&s.videoStream, 0x4b495445);
    s.audio = settings.withAudio;
    if (s.audio) {
        vorbis_info_init(&s.vi);
        // On failure everything built so far is released here, and the null encoder keeps the
        // destructor from freeing it twice.
        if (vorbis_encode_init_vbr(&s.vi, 1, kAudioRate, 0.1f) != 0) {
            vorbis_info_clear(&s.vi);
            th_encode_free(s.encoder);
            s.encoder = nullptr;
            ogg_stream_clear(&s.videoStream);
            return;
        }
        vorbis_comment_init(&s.vc);
        vorbis_analysis_init(&s.vd, &s.vi);
        vorbis_block_init(&s.vd, &s.vb);
        ogg_stream_init(&s.audioStream, 0x534f554e);
    }

    // Headers: every stream's first packet on a page of its own, in front
    // of all other pages; then the remaining header packets.
    th_comment tc;
    th_comment_init(&tc);
    ogg_packet op;
    bool first = true;
    while (th_encode_flushheader(s.encoder, &tc, &op) > 0) {
        ogg_stream_packetin(&s.videoStream, &op);
        if (first) {
            s.WritePages(s.videoStream, true);
            if (s.audio) {
                ogg_packet id, comment, books;
                vorbis_analysis_headerout(&s.vd, &s.vc, &id, &comment, &books);
                ogg_stream_packetin(&s.audioStream, &id);
                s.WritePages(s.audioStream, true);
                ogg_stream_packetin(&s.audioStream, &comment);
                ogg_stream_packetin(&s.audioStream, &books);
            }
            first = false;
        }
    }
    th_comment_clear(&tc);
    s.WritePages(s.videoStream, true);
    // Flushing the headers makes the first data packets start on a fresh page, as both formats
    // require.
    if (s.audio)
        s.WritePages(s.audioStream, true);
    s.valid = true;
}

ClipWriter::~ClipWriter()
{
    State& s = *mState;
    if (s.encoder) {
        th_encode_free(s.encoder);
        ogg_stream_clear(&s.videoStream);
    }
    // Checks valid too, because a failed Vorbis setup leaves audio set with its parts already
    // cleared or never built. The info goes last, since the other Vorbis objects refer to it.
    if (s.audio && s.valid) {
        ogg_stream_clear(&s.audioStream);
        vorbis_block_clear(&s.vb);
        vorbis_dsp_clear(&s.vd);
        vorbis_comment_clear(&s.vc);
        vorbis_info_clear(&s.vi);
    }
}

bool ClipWriter::IsValid() const { return mState->valid; }

bool ClipWriter::AddFrame(const uint8_t* rgb, int stride)
{
    State& s = *mState;
    if (!s.valid || s.finished)
        return false;
    // Now that another picture follows, the previous one is known not to be the last and its
    // packet can be fetched.
    if (s.pendingPacket && !s.TakeVideoPacket(0))
        return false;

    const ClipSettings& cs = s.settings;
    const int w = cs.width, h = cs.height;
    libyuv::RAWToARGB(rgb, stride, s.argb.data(), w * 4, w, h);
    const int px = cs.pictureX, py = cs.pictureY;
    // Chroma offsets shrink along with the planes: in 4:2:0 a picture at 6, 4 starts at chroma
    // column 3, row 2.
    const int cx = cs.format == ChromaFormat::k444 ? px : px / 2;
    const int cy = cs.format == ChromaFormat::k420 ? py / 2 : py;
    uint8_t* y = s.ycbcr[0].data + py * s.ycbcr[0].stride + px;
    uint8_t* u = s.ycbcr[1].data + cy * s.ycbcr[1].stride + cx;
    uint8_t* v = s.ycbcr[2].data + cy * s.ycbcr[2].stride + cx;
    const int ys = s.ycbcr[0].stride, us = s.ycbcr[1].stride, vs = s.ycbcr[2].stride;
    switch (cs.format) {
    case ChromaFormat::k420: libyuv::ARGBToI420(s.argb.data(), w * 4, y, ys, u, us, v, vs, w, h); break;
    case ChromaFormat::k422: libyuv::ARGBToI422(s.argb.data(), w * 4, y, ys, u, us, v, vs, w, h); break;
    case ChromaFormat::k444: libyuv::ARGBToI444(s.argb.data(), w * 4, y, ys, u, us, v, vs, w, h); break;
    }
    // A refused picture returns before framesIn grows, so the tone does not run ahead of the
    // video.
    if (th_encode_ycbcr_in(s.encoder, s.ycbcr) != 0)
        return false;
    s.pendingPacket = true;
    ++s.framesIn;
    s.WritePages(s.videoStream, false);
    if (s.audio) {
        s.AddAudioForFrame();
        s.WritePages(s.audioStream, false);
    }
    return true;
}

std::string ClipWriter::Finish()
{
    State& s = *mState;
    if (!s.valid)
        return {};
    // Closing happens once; a second call just returns the same bytes again.
    if (!s.finished) {
        s.finished = true;
        if (s.pendingPacket)
            s.TakeVideoPacket(1);
        s.WritePages(s.videoStream, true);
        if (s.audio) {
            // Zero samples tell Vorbis that the audio ends, which releases its last blocks to
            // PumpAudio.
            vorbis_analysis_wrote(&s.vd, 0);
            s.PumpAudio();
            s.WritePages(s.audioStream, true);
        }
    }
    return s.out;
}

bool SaveFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // errors from flushing buffered data.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace makeclip
