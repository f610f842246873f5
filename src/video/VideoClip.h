#pragma once
#include "video/ClipDecoder.h"
#include "video/VideoFrame.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Kite::Video {

class Manager;

// A playing clip. Made and destroyed by the Manager; every operation here
// belongs to the thread that made the clip. Its pictures are decoded ahead
// by the manager's worker into a queue, so fetching one never waits.
//
// Each picture is decoded by a decoding worker and turned into RGB by the
// manager's conversion worker, so that decoding the next picture overlaps
// the conversion; a picture is handed out once converted.
//
// Timing: the clip's time advances only through Update and only while it
// plays; picture k is due at k / fps. GetNextFrame hands out the newest due
// picture and drops the older ones it passes over.
class VideoClip {
public:
    ~VideoClip();
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    const std::string& GetName() const { return mName; }
    // The visible picture size.
    int GetWidth() const { return mFormat.width; }
    int GetHeight() const { return mFormat.height; }
    float GetFps() const { return static_cast<float>(mFormat.fps); }

    void Play();
    void Pause();
    bool IsPaused() const;
    // Pauses and goes back to the start.
    void Stop();
    // A clip that does not restart by itself has handed out its last
    // picture; also a clip whose data is damaged or ends early, once its
    // last good picture is out.
    bool IsDone() const;
    // Looping: past its last picture the clip starts again and its time
    // position goes back by the clip's length.
    void SetAutoRestart(bool restart);
    bool GetAutoRestart() const;

    // Advances the clip's time; ignored while paused. A looping clip wraps
    // once the length of a pass is known (a step of 0 only does that).
    void Update(float seconds);
    float GetTimePosition() const;

    // The newest due picture, or null when none is due (or none is decoded
    // yet). It stays valid until PopFrame or the next GetNextFrame.
    VideoFrame* GetNextFrame();
    // Releases the picture that GetNextFrame handed out.
    void PopFrame();

private:
    friend class Manager;
    VideoClip(Manager& manager, std::string name, std::unique_ptr<ClipDecoder> decoder, int precachedFrames);

    // What the worker does next, fixed under the manager's lock.
    struct Job {
        unsigned generation = 0;
        bool restart = false;
        int restartPass = 0;
        std::unique_ptr<VideoFrame> frame;
    };
    enum class Outcome { Picture, Skipped, End, Broken };
    struct WorkResult {
        Outcome outcome = Outcome::Broken;
        int pass = 0;
        int number = 0;
    };

    // All called with the manager's lock held.
    bool NeedsWork() const;
    Job BeginWork();
    void FinishWork(Job& job, const WorkResult& result);
    bool IsDue(int pass, int number) const;
    void Recycle(std::unique_ptr<VideoFrame> frame);
    void DropQueue();
    // The conversion worker is done with a frame of this clip.
    void ConversionDone(VideoFrame* frame);

    // Runs on the worker without the lock: decodes one picture.
    WorkResult DoWork(Job& job);

    Manager& mManager;
    const std::string mName;
    const PictureFormat mFormat;
    const int mPrecached;

    // The worker's side, touched only while mBusy.
    std::unique_ptr<ClipDecoder> mDecoder;
    unsigned mDecoderGeneration = 0;
    int mDecodePass = 0;
    int mDecodeNumber = 0;

    // Shared, under the manager's lock.
    bool mBusy = false;
    bool mPaused = false;
    bool mAutoRestart = false;
    bool mAtEnd = false;          // the decoder reached the end of a pass
    bool mBroken = false;         // no more pictures will come
    int mEndedPass = -1;          // the last pass whose end was reached
    int mFramesPerPass = -1;      // known once a pass has ended
    unsigned mGeneration = 0;     // grows on Stop: the decoder starts over
    double mTime = 0.0;
    int mPass = 0;
    std::deque<std::unique_ptr<VideoFrame>> mQueue; // a converted prefix, then pictures being converted
    std::vector<std::unique_ptr<VideoFrame>> mSpare;
    std::vector<std::unique_ptr<VideoFrame>> mLimbo; // dropped while being converted
    int mConverting = 0;                             // frames with the conversion worker
};

} // namespace Kite::Video
