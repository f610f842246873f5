/*
 * Plays a clip by decoding pictures ahead of a clock and handing the owner the newest one that is
 * due. NeedsWork, BeginWork, DoWork and FinishWork form one decoding job; DoWork takes the
 * manager's mutex itself and must be entered without it, while the other three expect it held. A
 * decoded picture enters mQueue and is passed on for conversion, ConversionDone marks it ready,
 * and GetNextFrame and PopFrame consume it. Update moves the clock. Stop raises mGeneration, by
 * which a job still running is recognised as outdated.
 */
#include "video/VideoClip.h"
#include "base/DataLog.h"
#include "video/FrameConverter.h"
#include "video/VideoManager.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kite::Video {

namespace {
// Slack on the due time of a picture, so that time summed from steps of
// 1 / fps reaches picture k at step k despite rounding.
constexpr double kDueSlack = 1e-4;
} // namespace

// Members initialise in declaration order, so mFormat has to be declared ahead of mDecoder: it is
// read through the pointer that mDecoder then moves from.
VideoClip::VideoClip(Manager& manager, std::string name, std::unique_ptr<ClipDecoder> decoder,
                     int precachedFrames)
    : mManager(manager), mName(std::move(name)), mFormat(decoder->Format()), mPrecached(precachedFrames),
      mDecoder(std::move(decoder))
{
}

VideoClip::~VideoClip() = default;

// --- The owner's side ------------------------------------------------------

void VideoClip::Play()
{
    std::lock_guard<std::mutex> lock(mManager.mMutex);
    mPaused = false;
}

void VideoClip::Pause()
{
    std::lock_guard<std::mutex> lock(mManager.mMutex);
    mPaused = true;
}

bool VideoClip::IsPaused() const
{
    std::lock_guard<std::mutex> lock(mManager.mMutex);
    return mPaused;
}

void VideoClip::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mManager.mMutex);
        mPaused = true;
        mTime = 0.0;
        mPass = 0;
        ++mGeneration;
        mAtEnd = false;
        mBroken = false;
        // -1 lies below pass 0, so the end reached by the old run does not count for the new one
        // in IsDone.
        mEndedPass = -1;
        DropQueue();
    }
    mManager.mWork.notify_all();
}

bool VideoClip::IsDone() const
{
    std::lock_guard<std::mutex> lock(mManager.mMutex);
    if (!mBroken && (mAutoRestart || mEndedPass < mPass))
        return false;
    // Nothing of this pass (or, when broken, of any pass) is left to show.
    for (const auto& f : mQueue)
        if (mBroken || f->mPass <= mPass)
            return false;
    return true;
}

void VideoClip::SetAutoRestart(bool restart)
{
    {
        std::lock_guard<std::mutex> lock(mManager.mMutex);
        mAutoRestart = restart;
    }
    mManager.mWork.notify_all();
}

bool VideoClip::GetAutoRestart() const
{
    std::lock_guard<std::mutex> lock(mManager.mMutex);
    return mAutoRestart;
}

void VideoClip::Update(float seconds)
{
    std::lock_guard<std::mutex> lock(mManager.mMutex);
    if (mPaused || !(seconds >= 0.0f) || !std::isfinite(seconds))
        return;
    mTime += seconds;
    if (mAutoRestart && mFramesPerPass > 0) {
        // With 50 pictures at 25 fps a pass lasts 2 s, so mTime 5.0 moves mPass on by 2 and leaves
        // 1.0. The picture count is known only once decoding has reached the end of a pass; until
        // then mTime runs on, and a later Update wraps it.
        const double length = mFramesPerPass / mFormat.fps;
        if (mTime >= length) {
            // Whole passes skipped at once; their count is capped, so a
            // huge step over a tiny clip cannot overflow the pass number.
            const double passes = std::floor(mTime / length);
            mPass += static_cast<int>(std::min(passes, 1024.0));
            mTime = std::max(0.0, mTime - passes * length);
        }
    }
}

float VideoClip::GetTimePosition() const
{
    std::lock_guard<std::mutex> lock(mManager.mMutex);
    return static_cast<float>(mTime);
}

// Returns the newest picture that is due and converted, recycling the older ones. At 25 fps and
// mTime 0.24, a queue of 4, 5, 6, 7 loses 4 and 5 and yields 6; were 5 still converting, 4 would
// be returned. The clip keeps ownership: the pointer is good until PopFrame, Stop or a later call
// drops the frame.
VideoFrame* VideoClip::GetNextFrame()
{
    bool dropped = false;
    VideoFrame* frame = nullptr;
    {
        std::lock_guard<std::mutex> lock(mManager.mMutex);
        size_t newest = mQueue.size();
        for (size_t i = 0; i < mQueue.size() && mQueue[i]->mConverted && IsDue(mQueue[i]->mPass, mQueue[i]->mNumber);
             ++i)
            newest = i;
        if (newest == mQueue.size())
            return nullptr;
        for (size_t i = 0; i < newest; ++i) {
            Recycle(std::move(mQueue.front()));
            mQueue.pop_front();
            dropped = true;
        }
        frame = mQueue.front().get();
    }
    if (dropped)
        mManager.mWork.notify_all();
    return frame;
}

void VideoClip::PopFrame()
{
    {
        std::lock_guard<std::mutex> lock(mManager.mMutex);
        if (mQueue.empty() || !mQueue.front()->mConverted || !IsDue(mQueue.front()->mPass, mQueue.front()->mNumber))
            return;
        Recycle(std::move(mQueue.front()));
        mQueue.pop_front();
    }
    mManager.mWork.notify_all();
}

// --- Shared helpers (lock held) ---------------------------------------------

bool VideoClip::IsDue(int pass, int number) const
{
    if (pass != mPass)
        return pass < mPass;
    // At 25 fps picture 2 is due at 0.08 s. A summed time of 0.0799999 gives about 2.0025 with the
    // slack but 1.9999975 without it, which would show the picture a step late.
    return number <= (mTime + kDueSlack) * mFormat.fps;
}

// Takes back a frame that is no longer queued. One in conversion waits in mLimbo until
// ConversionDone recycles it again; once mPrecached spares are kept, a further frame is freed.
void VideoClip::Recycle(std::unique_ptr<VideoFrame> frame)
{
    if (frame && frame->mConverting)
        mLimbo.push_back(std::move(frame)); // the conversion worker still writes into it
    else if (frame && static_cast<int>(mSpare.size()) < mPrecached)
        mSpare.push_back(std::move(frame));
}

void VideoClip::ConversionDone(VideoFrame* frame)
{
    // Cleared before Recycle runs below, which would otherwise put the frame back into mLimbo.
    frame->mConverting = false;
    frame->mConverted = true;
    --mConverting;
    auto it = std::find_if(mLimbo.begin(), mLimbo.end(), [frame](const auto& f) { return f.get() == frame; });
    if (it != mLimbo.end()) {
        std::unique_ptr<VideoFrame> dropped = std::move(*it);
        mLimbo.erase(it);
        Recycle(std::move(dropped));
    }
}

void VideoClip::DropQueue()
{
    while (!mQueue.empty()) {
        Recycle(std::move(mQueue.front()));
        mQueue.pop_front();
    }
}

// --- The worker's side -----------------------------------------------------

bool VideoClip::NeedsWork() const
{
    // mBusy is tested first: a running DoWork changes mDecoderGeneration without the lock, so that
    // field may be read only when no job is under way. It also keeps the decoder to one job at a
    // time.
    if (mBusy || mBroken)
        return false;
    if (mGeneration != mDecoderGeneration)
        return true;
    if (static_cast<int>(mQueue.size()) >= mPrecached)
        return false;
    return !mAtEnd || mAutoRestart;
}

VideoClip::Job VideoClip::BeginWork()
{
    Job job;
    mBusy = true;
    job.generation = mGeneration;
    job.restart = mAtEnd && mAutoRestart && mGeneration == mDecoderGeneration;
    // After pass 0 the next one is normally 1, but if the clock is already in pass 3, decoding
    // resumes with 3.
    if (job.restart) {
        mAtEnd = false;
        // Passes the clock has already left behind are not decoded.
        job.restartPass = std::max(mDecodePass + 1, mPass);
    }
    if (!mSpare.empty()) {
        job.frame = std::move(mSpare.back());
        mSpare.pop_back();
    }
    return job;
}

VideoClip::WorkResult VideoClip::DoWork(Job& job)
{
    WorkResult result;
    if (mDecoderGeneration != job.generation) {
        mDecoderGeneration = job.generation;
        mDecodePass = 0;
        mDecodeNumber = 0;
        if (!mDecoder->Rewind())
            return result;
    } else if (job.restart) {
        mDecodePass = job.restartPass;
        mDecodeNumber = 0;
        if (!mDecoder->Rewind())
            return result;
    }
    result.pass = mDecodePass;
    result.number = mDecodeNumber;

    switch (mDecoder->DecodeNext()) {
    case ClipDecoder::Result::End:
        // An end without a single picture counts as broken; with auto restart the clip would
        // otherwise be rewound again and again.
        result.outcome = mDecodeNumber > 0 ? Outcome::End : Outcome::Broken;
        return result;
    case ClipDecoder::Result::Error:
        result.outcome = Outcome::Broken;
        return result;
    case ClipDecoder::Result::Picture:
        break;
    }
    ++mDecodeNumber;

    // A picture that is already overtaken by the next one is never shown:
    // it is decoded (the next ones build on it) but not converted.
    bool late;
    {
        std::lock_guard<std::mutex> lock(mManager.mMutex);
        // At 25 fps and mTime 0.5, picture 11 is late because 12 is due, while 12 is kept because
        // 13 is not. After a Stop mTime belongs to another run, hence the generation test.
        late = job.generation == mGeneration && IsDue(result.pass, result.number + 1);
    }
    // The last picture is converted even when late, so a clip that lags still ends on its final
    // image.
    if (late && mDecoder->HasMorePackets()) {
        result.outcome = Outcome::Skipped;
        return result;
    }

    if (!job.frame)
        job.frame = std::make_unique<VideoFrame>();
    VideoFrame& f = *job.frame;
    f.mWidth = mFormat.width;
    f.mHeight = mFormat.height;
    f.mNumber = result.number;
    f.mPass = result.pass;
    f.mPixels.resize(static_cast<size_t>(mFormat.width) * mFormat.height * 3);
    // The planes are copied off the decoder (whose buffers the next picture
    // overwrites); the conversion worker makes the RGB picture from them.
    const th_ycbcr_buffer& picture = mDecoder->Picture();
    for (int i = 0; i < 3; ++i) {
        const th_img_plane& plane = picture[i];
        const size_t rowBytes = static_cast<size_t>(std::max(plane.width, 0));
        const size_t rows = static_cast<size_t>(std::max(plane.height, 0));
        f.mPlanes[i].resize(rowBytes * rows);
        f.mPlaneStride[i] = static_cast<int>(rowBytes);
        for (size_t y = 0; y < rows; ++y)
            std::memcpy(f.mPlanes[i].data() + y * rowBytes, plane.data + static_cast<ptrdiff_t>(y) * plane.stride,
                        rowBytes);
    }
    // A reused frame can still carry true from its previous picture; left so, GetNextFrame could
    // hand it out before the new pixels are written.
    f.mConverted = false;
    result.outcome = Outcome::Picture;
    return result;
}

void VideoClip::FinishWork(Job& job, const WorkResult& result)
{
    mBusy = false;
    if (job.generation != mGeneration) {
        Recycle(std::move(job.frame));
        return; // stopped meanwhile: the decoder starts over next time
    }
    switch (result.outcome) {
    case Outcome::Picture:
        job.frame->mConverting = true;
        ++mConverting;
        mManager.QueueConversion(this, job.frame.get());
        mQueue.push_back(std::move(job.frame));
        return;
    case Outcome::Skipped:
        break;
    case Outcome::End:
        mAtEnd = true;
        mEndedPass = result.pass;
        // Numbers start at 0, so the number after the last picture is the count: pictures 0 to 49
        // end with result.number 50.
        mFramesPerPass = result.number;
        break;
    case Outcome::Broken:
        if (!mDecoder->Error().empty())
            LogBadData(mName, "video clip: " + mDecoder->Error());
        else if (result.number == 0)
            LogBadData(mName, "the video clip holds no pictures");
        mBroken = true;
        if (result.number > 0 && mFramesPerPass < 0)
            mFramesPerPass = result.number;
        mEndedPass = result.pass;
        break;
    }
    Recycle(std::move(job.frame));
}

} // namespace Kite::Video
