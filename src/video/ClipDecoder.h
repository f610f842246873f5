#pragma once
#include "base/SdlHandles.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <string>

namespace Kite::Video {

// Picture layout of a clip: the visible picture (already cropped out of the
// coded frame), its chroma layout and its rate.
struct PictureFormat {
    int width = 0;
    int height = 0;
    th_pixel_fmt chroma = TH_PF_420;
    double fps = 0.0;
};

// Reads the Theora stream of an Ogg file from a stream and decodes its
// pictures one by one, in display order. Every other logical stream of the
// file (sound, for one) is skipped. Single-threaded: one owner at a time.
class ClipDecoder {
public:
    enum class Result { Picture, End, Error };

    ClipDecoder() = default;
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // Takes the stream and reads the headers. False, with a message in
    // Error(), when the stream holds no usable Theora video.
    bool Open(RWopsPtr stream);
    const PictureFormat& Format() const { return mFormat; }
    const std::string& Error() const { return mError; }

    // Decodes the next picture. Picture: it can be read with Picture() until
    // the next call. End: the stream is over (a truncated stream ends where
    // its last whole packet ends). Error: the data is damaged; the clip is
    // over as well.
    Result DecodeNext();
    // The picture just decoded, cropped to the visible region.
    const th_ycbcr_buffer& Picture() const { return mPicture; }
    // True when another video packet follows the one decoded last (reads
    // ahead as far as needed).
    bool HasMorePackets();

    // Goes back to the first picture. False when the stream cannot be read
    // again from its start.
    bool Rewind();

private:
    bool ReadHeaders();
    bool ReadMore();                 // feeds the next chunk to the page reader
    bool NextPage(ogg_page& page);   // false at the end of the data
    int PeekVideoPacket(ogg_packet& packet); // 1 packet, 0 end of data, -1 hole
    void ResetState();
    void Fail(const std::string& message);

    RWopsPtr mStream;
    ogg_sync_state mSync{};
    ogg_stream_state mVideo{};
    bool mSyncReady = false;
    bool mVideoReady = false;
    bool mEndOfData = false;
    th_info mInfo{};
    th_comment mComment{};
    th_setup_info* mSetup = nullptr;
    th_dec_ctx* mDecoder = nullptr;
    th_ycbcr_buffer mPicture{};
    PictureFormat mFormat;
    std::string mError;
};

} // namespace Kite::Video
