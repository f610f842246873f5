#pragma once
#include "base/SdlHandles.h"
#include "video/VideoClip.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Kite::Video {

// Pictures a clip decodes ahead unless told otherwise.
constexpr int kDefaultPrecachedFrames = 8;

// Owns the clips, the worker threads that decode them and one worker that
// turns decoded pictures into RGB. Only Ogg Theora files are read.
class Manager {
public:
    explicit Manager(int workerThreads);
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // A clip from a file of the game folder. A name without the ".ogv"
    // extension gets it; when no such file exists the alpha layout
    // (name + "_.ogv", the colour picture above its alpha) is tried too.
    // Null when the file is missing or holds no Theora video.
    VideoClip* CreateVideoClip(std::string_view path, OutputMode mode = OutputMode::Rgb,
                               int precachedFrames = kDefaultPrecachedFrames);
    // A clip from an open stream; name is used in messages.
    VideoClip* CreateVideoClip(RWopsPtr stream, std::string_view name, OutputMode mode = OutputMode::Rgb,
                               int precachedFrames = kDefaultPrecachedFrames);
    // Frees the clip; it is gone for the caller at once (when a worker is
    // decoding one of its pictures, that worker frees it afterwards).
    void DestroyVideoClip(VideoClip* clip);

    int GetWorkerThreadCount() const { return static_cast<int>(mWorkers.size()); }

private:
    friend class VideoClip;
    void WorkerLoop();
    void ConverterLoop();
    // Hands a decoded picture to the conversion worker (lock held).
    void QueueConversion(VideoClip* clip, VideoFrame* frame);
    // Frees an orphaned clip once no worker holds it; called with the lock
    // held, which it releases while freeing.
    void FreeOrphanIfIdle(VideoClip* clip, std::unique_lock<std::mutex>& lock);
    VideoClip* PickClip();
    // Wakes the workers after a clip's state changed; takes the lock.
    void Wake();

    std::mutex mMutex;
    std::condition_variable mWork;   // a clip may need decoding, or shut down
    std::vector<std::unique_ptr<VideoClip>> mClips;
    std::vector<std::unique_ptr<VideoClip>> mOrphans; // destroyed while being decoded
    std::vector<std::thread> mWorkers;
    std::condition_variable mConvertWork; // a picture waits for conversion, or shut down
    std::deque<std::pair<VideoClip*, VideoFrame*>> mToConvert;
    std::thread mConverter;
    size_t mNextPick = 0;
    bool mShutdown = false;
};

} // namespace Kite::Video
