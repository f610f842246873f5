/*
 * Runs clips through two stages on threads that share one mutex. Decoding workers pick a clip
 * under the lock, decode without it and record the outcome under it again; a single converter
 * thread takes the queued pictures in order and turns them into RGB, also unlocked. Clips are
 * passed between the threads as raw pointers, so a destroyed clip that a thread still holds is
 * parked in mOrphans until it is let go.
 */
#include "video/VideoManager.h"
#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "video/FrameConverter.h"

#include <SDL.h>

#include <algorithm>

namespace Kite::Video {

namespace {
bool HasClipExtension(std::string_view path)
{
    // The length test must come first: for a shorter path size() - 4 would wrap round and substr
    // would throw.
    return path.size() >= 4 && EqualsNoCase(path.substr(path.size() - 4), ".ogv");
}
} // namespace

Manager::Manager(int workerThreads)
{
    // Zero or a negative count still gives one worker.
    int count = std::max(1, workerThreads);
    for (int i = 0; i < count; ++i)
        mWorkers.emplace_back([this] { WorkerLoop(); });
    mConverter = std::thread([this] { ConverterLoop(); });
}

Manager::~Manager()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the lock, so a thread that has just seen false is already waiting when the
        // notify comes and cannot miss it.
        mShutdown = true;
    }
    mWork.notify_all();
    mConvertWork.notify_all();
    for (std::thread& t : mWorkers)
        t.join();
    mConverter.join();
    // The loops have ended, so the raw pointers here and the clips behind them can go without the
    // lock.
    mToConvert.clear();
    mClips.clear();
    mOrphans.clear();
}

VideoClip* Manager::CreateVideoClip(std::string_view path, OutputMode mode, int precachedFrames)
{
    std::string name(path);
    RWopsPtr stream;
    if (HasClipExtension(name)) {
        stream = OpenFile(name, "rb");
    } else {
        stream = OpenFile(name + ".ogv", "rb");
        if (stream) {
            name += ".ogv";
        } else if ((stream = OpenFile(name + "_.ogv", "rb"))) {
            name += "_.ogv";
        } else {
            // Neither "intro.ogv" nor "intro_.ogv" opened for "intro", so the message below names
            // the plain file.
            name += ".ogv";
        }
    }
    if (!stream) {
        LogBadData(name, "the video clip cannot be opened");
        return nullptr;
    }
    return CreateVideoClip(std::move(stream), name, mode, precachedFrames);
}

VideoClip* Manager::CreateVideoClip(RWopsPtr stream, std::string_view name, OutputMode, int precachedFrames)
{
    // The stream is opened before the lock is taken, so a slow file does not hold up the workers.
    auto decoder = std::make_unique<ClipDecoder>();
    if (!decoder->Open(std::move(stream))) {
        LogBadData(name, "video clip: " + decoder->Error());
        return nullptr;
    }
    std::unique_ptr<VideoClip> clip(
        new VideoClip(*this, std::string(name), std::move(decoder), std::max(1, precachedFrames)));
    VideoClip* result = clip.get();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mClips.push_back(std::move(clip));
    }
    mWork.notify_all();
    return result;
}

void Manager::DestroyVideoClip(VideoClip* clip)
{
    if (!clip)
        return;
    std::unique_ptr<VideoClip> owned;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Looked up by address before any use, so a clip that has already left mClips is ignored.
        auto it = std::find_if(mClips.begin(), mClips.end(), [clip](const auto& c) { return c.get() == clip; });
        if (it == mClips.end())
            return;
        owned = std::move(*it);
        mClips.erase(it);
        if (clip->mBusy || clip->mConverting > 0) {
            // A worker is decoding or converting a picture of it: the
            // worker frees it when done, so the caller never waits.
            mOrphans.push_back(std::move(owned));
            return;
        }
    }
    // owned is freed here, outside the lock.
}

void Manager::Wake()
{
    {
        // Passing through the lock lets a worker that has just found no work reach its wait, so
        // the notify below is not lost.
        std::lock_guard<std::mutex> lock(mMutex);
    }
    mWork.notify_all();
}

VideoClip* Manager::PickClip()
{
    // The clip with the fewest pictures waiting goes first; ties go round.
    VideoClip* best = nullptr;
    const size_t n = mClips.size();
    for (size_t k = 0; k < n; ++k) {
        // With queues of 3, 1 and 1 and mNextPick at 2, clip 2 is seen first and clip 1 only ties,
        // so 2 wins; the next call starts at 0 and picks 1. The modulo also keeps the index in
        // range after clips were removed.
        VideoClip* c = mClips[(mNextPick + k) % n].get();
        if (c->NeedsWork() && (!best || c->mQueue.size() < best->mQueue.size()))
            best = c;
    }
    if (n)
        mNextPick = (mNextPick + 1) % n;
    return best;
}

void Manager::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mShutdown) {
        VideoClip* clip = PickClip();
        if (!clip) {
            mWork.wait(lock);
            continue;
        }
        VideoClip::Job job = clip->BeginWork();
        lock.unlock();
        VideoClip::WorkResult result = clip->DoWork(job);
        lock.lock();
        // The clip may have been destroyed while the lock was open. It is then an orphan, still
        // valid because it was busy, and its result is dropped.
        auto orphan = std::find_if(mOrphans.begin(), mOrphans.end(), [clip](const auto& c) { return c.get() == clip; });
        if (orphan != mOrphans.end()) {
            clip->mBusy = false;
            FreeOrphanIfIdle(clip, lock);
            continue;
        }
        clip->FinishWork(job, result);
    }
}

void Manager::FreeOrphanIfIdle(VideoClip* clip, std::unique_lock<std::mutex>& lock)
{
    if (clip->mBusy || clip->mConverting > 0)
        return;
    auto orphan = std::find_if(mOrphans.begin(), mOrphans.end(), [clip](const auto& c) { return c.get() == clip; });
    // A clip that is still open also comes here after a conversion and is left alone.
    if (orphan == mOrphans.end())
        return;
    std::unique_ptr<VideoClip> owned = std::move(*orphan);
    mOrphans.erase(orphan);
    // Already out of the list, the clip is freed unlocked so the other threads can go on; the
    // callers' loops need the lock back.
    lock.unlock();
    owned.reset();
    lock.lock();
}

void Manager::QueueConversion(VideoClip* clip, VideoFrame* frame)
{
    mToConvert.emplace_back(clip, frame);
    mConvertWork.notify_one();
}

void Manager::ConverterLoop()
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mShutdown) {
        if (mToConvert.empty()) {
            mConvertWork.wait(lock);
            continue;
        }
        // The pair is copied out, so removing the entry leaves both pointers usable.
        auto [clip, frame] = mToConvert.front();
        mToConvert.pop_front();
        const PictureFormat format = clip->mFormat;
        lock.unlock();
        // One pass from the copied planes into RGB.
        th_ycbcr_buffer planes;
        for (int i = 0; i < 3; ++i) {
            // The copied planes are described by their stride; the visible size goes to
            // ConvertToRgb separately.
            planes[i].width = frame->mPlaneStride[i];
            planes[i].height = i == 0 ? format.height : ChromaHeight(format.chroma, format.height);
            planes[i].stride = frame->mPlaneStride[i];
            planes[i].data = frame->mPlanes[i].data();
        }
        ConvertToRgb(planes, format.chroma, format.width, format.height, frame->mPixels.data());
        lock.lock();
        // The clip must hear that the frame is done first, or an orphan would still count as in
        // use below.
        clip->ConversionDone(frame);
        FreeOrphanIfIdle(clip, lock);
    }
}

} // namespace Kite::Video
