#pragma once
#include <cstdint>
#include <memory>
#include <string>

// Writes small Ogg Theora clips from RGB pictures: the test clips of the
// video layer and the sample game's cut-scenes. Optionally a quiet Vorbis
// tone is interleaved with the pictures, so that readers can be checked
// against a file that carries more than the video stream.
namespace makeclip {

enum class ChromaFormat { k420, k422, k444 };

struct ClipSettings {
    int width = 64;               // visible picture, any size from 1 up
    int height = 64;
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    ChromaFormat format = ChromaFormat::k420;
    int quality = 48;             // 0..63, higher is better
    int keyframeInterval = 64;
    int pictureX = 0;             // offset of the picture inside the coded frame
    int pictureY = 0;
    bool withAudio = false;       // interleave a Vorbis stream
};

class ClipWriter {
public:
    explicit ClipWriter(const ClipSettings& settings);
    ~ClipWriter();
    ClipWriter(const ClipWriter&) = delete;
    ClipWriter& operator=(const ClipWriter&) = delete;

    // False when the settings cannot be encoded (sizes, offsets, rate).
    bool IsValid() const;
    // One picture of width x height pixels, three bytes each, red first;
    // stride is the byte distance between rows.
    bool AddFrame(const uint8_t* rgb, int stride);
    // Ends the streams and hands back the whole file.
    std::string Finish();

private:
    struct State;
    std::unique_ptr<State> mState;
};

// Writes bytes to a file; false when it cannot be written.
bool SaveFile(const std::string& path, const std::string& bytes);

} // namespace makeclip
