/*
 * Pulls Ogg pages out of a byte stream, picks the first Theora stream among them and turns its
 * packets into cropped pictures. Data moves on demand: PeekVideoPacket asks NextPage for pages,
 * and NextPage calls ReadMore when the buffered bytes hold no whole page. Open must succeed before
 * DecodeNext delivers anything, since ReadHeaders creates the decoder only after its checks have
 * passed. Rewind goes back to byte 0 and reads the headers again. The first failure message is
 * kept until Open or Rewind clears it.
 */
#include "video/ClipDecoder.h"

#include <cstring>

namespace Kite::Video {

namespace {
constexpr size_t kReadChunk = 64 * 1024;
// Limits on the coded frame, well above any cut-scene: a damaged header can
// claim sizes the decoder would try to allocate.
constexpr ogg_uint32_t kMaxSide = 8192;
// Both limits are needed: 8192 x 8192 passes the side limit but has 67108864 pixels, far over the
// 9437184 allowed here.
constexpr ogg_uint64_t kMaxArea = 4096ull * 2304ull;
} // namespace

ClipDecoder::~ClipDecoder()
{
    ResetState();
}

// Frees only what the flags and pointers say exists, so it can run at any stage, even twice in a
// row. The stream and mError are left alone, because Rewind needs both after a reset.
void ClipDecoder::ResetState()
{
    if (mDecoder) {
        th_decode_free(mDecoder);
        mDecoder = nullptr;
    }
    if (mSetup) {
        th_setup_free(mSetup);
        mSetup = nullptr;
    }
    if (mVideoReady) {
        ogg_stream_clear(&mVideo);
        mVideoReady = false;
    }
    if (mSyncReady) {
        ogg_sync_clear(&mSync);
        mSyncReady = false;
    }
    th_comment_clear(&mComment);
    th_info_clear(&mInfo);
    mEndOfData = false;
    std::memset(&mPicture, 0, sizeof(mPicture));
}

void ClipDecoder::Fail(const std::string& message)
{
    if (mError.empty())
        mError = message;
}

bool ClipDecoder::Open(RWopsPtr stream)
{
    mStream = std::move(stream);
    mError.clear();
    if (!mStream) {
        Fail("no data");
        return false;
    }
    return ReadHeaders();
}

bool ClipDecoder::ReadMore()
{
    if (mEndOfData || !mStream)
        return false;
    char* buffer = ogg_sync_buffer(&mSync, static_cast<long>(kReadChunk));
    if (!buffer) {
        mEndOfData = true;
        return false;
    }
    // A short read is still data; only a read of 0 bytes ends the input, and mEndOfData then stays
    // set until ResetState.
    size_t got = SDL_RWread(mStream.get(), buffer, 1, kReadChunk);
    if (got == 0) {
        mEndOfData = true;
        return false;
    }
    ogg_sync_wrote(&mSync, static_cast<long>(got));
    return true;
}

bool ClipDecoder::NextPage(ogg_page& page)
{
    for (;;) {
        int r = ogg_sync_pageout(&mSync, &page);
        if (r == 1)
            return true;
        if (r < 0)
            continue; // skipped bytes that are no page
        if (!ReadMore())
            return false;
    }
}

int ClipDecoder::PeekVideoPacket(ogg_packet& packet)
{
    for (;;) {
        // Peeking leaves the packet in place, so HasMorePackets followed by DecodeNext sees the
        // same one; whoever uses it takes it out with ogg_stream_packetout.
        int r = ogg_stream_packetpeek(&mVideo, &packet);
        if (r != 0)
            return r;
        ogg_page page;
        do {
            if (!NextPage(page))
                return 0;
        } while (ogg_page_serialno(&page) != mVideo.serialno);
        if (ogg_stream_pagein(&mVideo, &page) != 0)
            return -1;
    }
}

bool ClipDecoder::ReadHeaders()
{
    ResetState();
    ogg_sync_init(&mSync);
    mSyncReady = true;
    th_info_init(&mInfo);
    th_comment_init(&mComment);

    // The first pages of a file start its logical streams; the video is
    // the one whose first packet is a Theora header.
    ogg_page page;
    bool havePage = false;
    while (NextPage(page)) {
        if (!ogg_page_bos(&page)) {
            // This page has already left the sync buffer. It is kept for the hand-over after the
            // loop, or the header data in it would be lost.
            havePage = true;
            break;
        }
        if (mVideoReady)
            continue;
        ogg_stream_state candidate;
        ogg_stream_init(&candidate, ogg_page_serialno(&page));
        ogg_packet packet;
        if (ogg_stream_pagein(&candidate, &page) == 0 && ogg_stream_packetout(&candidate, &packet) == 1 &&
            th_decode_headerin(&mInfo, &mComment, &mSetup, &packet) > 0) {
            // The plain copy takes over the candidate's heap buffers, so only a rejected candidate
            // is cleared.
            mVideo = candidate;
            mVideoReady = true;
        } else {
            ogg_stream_clear(&candidate);
            th_info_clear(&mInfo);
            th_info_init(&mInfo);
        }
    }
    if (!mVideoReady) {
        Fail("no Theora video stream");
        return false;
    }
    if (havePage && ogg_page_serialno(&page) == mVideo.serialno && ogg_stream_pagein(&mVideo, &page) != 0) {
        Fail("damaged video header");
        return false;
    }

    // The remaining header packets, up to the first picture packet (which
    // stays in the stream for DecodeNext).
    for (;;) {
        ogg_packet packet;
        int r = PeekVideoPacket(packet);
        if (r < 0) {
            Fail("damaged video header");
            return false;
        }
        if (r == 0) {
            if (!mSetup) {
                Fail("video headers are incomplete");
                return false;
            }
            break; // headers without any picture
        }
        int h = th_decode_headerin(&mInfo, &mComment, &mSetup, &packet);
        if (h == 0)
            break;
        if (h < 0) {
            Fail("damaged video header");
            return false;
        }
        ogg_stream_packetout(&mVideo, &packet);
    }

    if (mInfo.pic_width == 0 || mInfo.pic_height == 0 || mInfo.frame_width > kMaxSide ||
        mInfo.frame_height > kMaxSide ||
        static_cast<ogg_uint64_t>(mInfo.frame_width) * mInfo.frame_height > kMaxArea) {
        Fail("unsupported picture size");
        return false;
    }
    // DecodeNext offsets the plane pointers by pic_x and pic_y without checks of its own; this
    // test keeps those reads inside the coded frame.
    if (mInfo.pic_x + mInfo.pic_width > mInfo.frame_width || mInfo.pic_y + mInfo.pic_height > mInfo.frame_height) {
        Fail("picture lies outside the coded frame");
        return false;
    }
    if (mInfo.fps_numerator == 0 || mInfo.fps_denominator == 0) {
        Fail("no frame rate");
        return false;
    }
    if (mInfo.pixel_fmt != TH_PF_420 && mInfo.pixel_fmt != TH_PF_422 && mInfo.pixel_fmt != TH_PF_444) {
        Fail("unsupported pixel format");
        return false;
    }
    mDecoder = th_decode_alloc(&mInfo, mSetup);
    if (!mDecoder) {
        Fail("video headers are not decodable");
        return false;
    }
    mFormat.width = static_cast<int>(mInfo.pic_width);
    mFormat.height = static_cast<int>(mInfo.pic_height);
    mFormat.chroma = mInfo.pixel_fmt;
    mFormat.fps = static_cast<double>(mInfo.fps_numerator) / mInfo.fps_denominator;
    return true;
}

ClipDecoder::Result ClipDecoder::DecodeNext()
{
    if (!mDecoder)
        return Result::Error;
    ogg_packet packet;
    int r = PeekVideoPacket(packet);
    if (r == 0)
        return Result::End;
    ogg_stream_packetout(&mVideo, &packet);
    if (r < 0) {
        Fail("video data is missing");
        return Result::Error;
    }
    int d = th_decode_packetin(mDecoder, &packet, nullptr);
    // TH_DUPFRAME repeats the previous picture. It still counts as one, so picture numbers stay in
    // step with the frame rate.
    if (d != 0 && d != TH_DUPFRAME) {
        Fail("damaged video data");
        return Result::Error;
    }
    th_ycbcr_buffer coded;
    if (th_decode_ycbcr_out(mDecoder, coded) != 0) {
        Fail("damaged video data");
        return Result::Error;
    }
    // Crop to the visible picture; chroma planes are halved across for
    // 4:2:0 and 4:2:2, and down for 4:2:0.
    const int hdec = !(mInfo.pixel_fmt & 1);
    // The format codes are 0 for 4:2:0, 2 for 4:2:2 and 3 for 4:4:4. Bit 0 clear means halved
    // across and bit 1 clear means halved down, so 4:2:2 gives hdec 1 and vdec 0.
    const int vdec = !(mInfo.pixel_fmt & 2);
    const int px = static_cast<int>(mInfo.pic_x), py = static_cast<int>(mInfo.pic_y);
    mPicture[0] = coded[0];
    mPicture[0].data = coded[0].data + static_cast<ptrdiff_t>(py) * coded[0].stride + px;
    mPicture[0].width = mFormat.width;
    mPicture[0].height = mFormat.height;
    for (int i = 1; i < 3; ++i) {
        mPicture[i] = coded[i];
        mPicture[i].data = coded[i].data + static_cast<ptrdiff_t>(py >> vdec) * coded[i].stride + (px >> hdec);
        // Odd sizes round up so that the last column and row keep their chroma: a 4:2:0 picture
        // 853 wide gets (853 + 1) >> 1 = 427 chroma columns.
        mPicture[i].width = (mFormat.width + hdec) >> hdec;
        mPicture[i].height = (mFormat.height + vdec) >> vdec;
    }
    return Result::Picture;
}

bool ClipDecoder::HasMorePackets()
{
    if (!mDecoder)
        return false;
    ogg_packet packet;
    return PeekVideoPacket(packet) == 1;
}

bool ClipDecoder::Rewind()
{
    mError.clear();
    if (!mStream || SDL_RWseek(mStream.get(), 0, RW_SEEK_SET) < 0) {
        Fail("cannot read the clip again from its start");
        return false;
    }
    PictureFormat before = mFormat;
    if (!ReadHeaders())
        return false;
    if (before.width != mFormat.width || before.height != mFormat.height || before.chroma != mFormat.chroma) {
        Fail("the clip changed while playing");
        // With the decoder gone, later DecodeNext calls return Error instead of pictures of a size
        // the caller did not expect; the message set above survives the reset.
        ResetState();
        return false;
    }
    return true;
}

} // namespace Kite::Video
