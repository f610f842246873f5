/*
 * Draws the video and what lies over it, using the fades, delay and position kept by the rest of
 * the player. Draw first takes at most one frame from the clip into mImage, then puts down the
 * picture, the fading previous picture, the border bands, the FX object and the skip scene, and
 * runs the subtitles last. Frames are taken and subtitles move on even without a draw context.
 * Actions and scene drawing can release the player, so Draw checks IsRetired after them and
 * leaves.
 */
#include "menu/Intro.h"

#include "base/FileUtil.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "menu/IntroApp.h"
#include "menu/IntroFrame.h"
#include "scene/McfFile.h"
#include "base/TruncToInt.h"
#include "video/VideoLibrary.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <string>

namespace Kite {

namespace {

// Videos this wide or wider are placed like the screens they belong to.
constexpr int kFullWidth = 1366;

// Positions are added up as long long and cut here: 2147483647 + 1 stays 2147483647 instead of
// overflowing.
int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
int Byte(int v) { return std::clamp(v, 0, 255); }

} // namespace

void Intro::Draw(DrawContext* dc, McfFile* scene)
{
    CutSceneCall call(this);
    // Saved before TakeFrame, so that a difference below means a frame came in during this very
    // call.
    mPrevFrameCount = mFrameCount;
    const int screenWidth = IntroApp::ScreenWidth(), screenHeight = IntroApp::ScreenHeight();
    if (dc)
        dc->SetClipRect(0, 0, screenWidth, screenHeight);

    TakeFrame();

    if (fDelay <= 0) {
        if (mImage) {
            // A fade of 0.5 on an fAlpha of 255 gives 127. With both fades off, fFade is left out.
            const int alpha = (!bFadeIn && !bFadeOut) ? (TruncToInt(fAlpha) & 255) : TruncToInt(fFade * fAlpha);
            DrawPicture(dc, mImage.get(), alpha);
            // A clip held at its first frame is drawn again and again with a count of 1; the
            // second test keeps its events to one run.
            if (mFrameCount == 1 && mFrameCount != mPrevFrameCount) {
                FirstFrameEvents(dc, scene);
                if (IsRetired())
                    return;
            }
        }
        if (mPrevImage)
            DrawPicture(dc, mPrevImage.get(), TruncToInt(fPrevFade * fAlpha));
    }

    if (dc) {
        // DrawPicture turned tinting on; the drawing that follows must not take the video's
        // colour.
        dc->SetColorizeImages(false);
        if (!bInScene && mBorder != 0 && fDelay <= 0) {
            dc->SetColor(Color(0, 0, 0, 255));
            const float border = static_cast<float>(mBorder);
            dc->FillRect(0, 0, static_cast<float>(screenWidth), border);
            dc->FillRect(0, static_cast<float>(screenHeight) - border, static_cast<float>(screenWidth), border);
        }
    }

    // An object of the active scene drawn over the video.
    if (!mFxName.empty())
        if (VideoScreens* screens = RunningVideoScreens())
            if (McfFile* active = screens->ActiveScene())
                if (McfObject* object = active->FindObject(mFxName)) {
                    object->fAlpha = fFade * 255.0f;
                    object->Draw(dc, nullptr, nullptr);
                    if (IsRetired())
                        return;
                }

    if (dc && IsSkipOffered() && fFade > 0)
        if (McfFile* gui = IntroApp::SkipScene()) {
            gui->mAlpha = TruncToInt(fFade * 255.0f);
            gui->Draw(dc, 0);
            if (IsRetired())
                return;
            IntroApp::SetString("VIDEO", mVideoName);
            IntroApp::SetString("VIDEOFRAME", std::to_string(mFrameCount));
        }

    DrawSubtitles();
}

void Intro::TakeFrame()
{
    // mImage keeps the last frame when nothing is taken, which leaves a picture to fade out.
    if (!Video::GetManager() || !mClip || mClip->IsPaused() || bStopped || bEnded || fDelay > 0)
        return;
    Video::VideoFrame* frame = mClip->GetNextFrame();
    if (!frame)
        return;
    const int width = frame->GetWidth(), height = frame->GetHeight();
    const int imageHeight = bAlphaBelow ? height / 2 : height;
    // A frame of another size (a clip opened meanwhile, the alpha layout
    // switched) gets an image of its own size.
    if (!mImage || mImage->mWidth != width || mImage->mHeight != imageHeight) {
        mImage = std::make_unique<MemoryImage>();
        mImage->SetSize(width, imageHeight);
    }
    if (uint32_t* bits = mImage->GetBits()) {
        ConvertVideoFrame(frame->GetBuffer(), width, height, bAlphaBelow, bits);
        mImage->CommitBits();
        ++mFrameCount;
    }
    mClip->PopFrame();
    bNewFrameShown = bFrameShown = true;
}

void Intro::DrawPicture(DrawContext* dc, MemoryImage* image, int alpha)
{
    if (!dc)
        return;
    dc->SetColorizeImages(true);
    dc->SetColor(Color(Byte(mRed), Byte(mGreen), Byte(mBlue), Byte(alpha)));
    // An in-scene video at least 1366 wide is placed like a full-screen one while screens are
    // running.
    if (!bInScene || (image->GetWidth() >= kFullWidth && RunningVideoScreens())) {
        DrawFullScreen(dc, image);
        return;
    }
    IntRect dest;
    if (fScale != 100) {
        dest = IntRect{ClampToInt(static_cast<long long>(mOffsetX) + mX),
                       ClampToInt(static_cast<long long>(mY) + mOffsetY), mBoxWidth, mBoxHeight};
    } else {
        // At natural size the picture is drawn one pixel larger each way: 640 by 480 becomes 641
        // by 481. Only this case adds mBorder to y.
        dest = IntRect{ClampToInt(static_cast<long long>(mOffsetX) + mX),
                       ClampToInt(static_cast<long long>(mY) + mOffsetY + mBorder),
                       ClampToInt(static_cast<long long>(mSourceRect.width) + 1),
                       ClampToInt(static_cast<long long>(mSourceRect.height) + 1)};
    }
    dc->DrawImageRect(image, dest, mSourceRect);
}

void Intro::DrawFullScreen(DrawContext* dc, MemoryImage* image)
{
    const int width = image->GetWidth(), height = image->GetHeight();
    const long long screenWidth = IntroApp::ScreenWidth(), screenHeight = IntroApp::ScreenHeight();
    // A narrower picture is stretched between the bands: on a screen of 1366 by 768 with a border
    // of 60 it goes to y 60 at 1367 by 649.
    if (width < kFullWidth) {
        dc->DrawImageScaled(image, 0, mBorder, ClampToInt(screenWidth + 1),
                            ClampToInt(screenHeight - 2LL * mBorder + 1));
        return;
    }
    McfFile* active = nullptr;
    if (VideoScreens* screens = RunningVideoScreens())
        active = screens->ActiveScene();
    // A picture of full width or more keeps its size and moves with the active scene. Without one
    // it is centred, so 1600 on a 1366 screen starts at x -117.
    if (active)
        dc->DrawImageScaled(image, TruncToInt(active->fOffsetX), TruncToInt(mBorder + active->fOffsetY), width + 1,
                            height + 1);
    else
        dc->DrawImageScaled(image, ClampToInt(screenWidth / 2 - width / 2), ClampToInt(screenHeight / 2 - height / 2),
                            width + 1, height + 1);
}

void Intro::FirstFrameEvents(DrawContext* dc, McfFile* scene)
{
    if (bInScene) {
        if (!dc)
            return;
        VideoScreens* screens = RunningVideoScreens();
        if (screens && screens->IsScreenScene(scene)) {
            screens->RunInitAction(scene, FormatString("FRAME_%d_", mFrameCount) + StringToUpper(mVideoName), false);
            if (IsRetired())
                return;
        }
    }
    const std::string lower = StringToLower(mVideoName);
    if (FileExists(FormatString("sounds/video/%s.ogg", lower.c_str())))
        IntroApp::PlaySound(FormatString("video/%s", lower.c_str()), false);
}

// Counts from the start of the delay. With a DELAY of 2, an fDelay of 0.5 gives 1.5, and a clip at
// 3 gives 5.
float Intro::SubtitleTime() const
{
    if (fDelay > 0)
        return fDelayTotal - fDelay;
    if (mClip && !bStopped)
        return fDelayTotal + mClip->GetTimePosition();
    // Once the clip is stopped or gone its time would jump back to the
    // start and replay the voices: the time stays where it was.
    if (bClipOpened || bStopped)
        return fLastSubtitleTime;
    return fDelayTotal + fSubtitleClock;
}

void Intro::DrawSubtitles()
{
    if (!mSubtitle)
        return;
    const float t = SubtitleTime();
    const char* nameText = mSubtitle->Attribute("name");
    const std::string name = nameText ? nameText : "";
    const char* startText = mSubtitle->Attribute("start");
    const char* endText = mSubtitle->Attribute("end");
    const float start = ParseFloat(startText ? startText : "");
    const float end = ParseFloat(endText ? endText : "");
    if (name.empty() || t < start || t >= end || bEnding) {
        if (!bKeepSubtitle)
            IntroApp::SetString("SUBTITLE", std::string());
    } else {
        // The last time lies before start only until the first draw inside the entry, so the voice
        // begins once. The initial -1 lets an entry starting at 0 speak too.
        if (fLastSubtitleTime < start) {
            IntroApp::PlaySound(FormatString("voiceovers/%s", mVoice.c_str()), true);
            IntroApp::PlaySound(FormatString("voiceovers/%s", name.c_str()), false);
            mVoice = name;
        }
        IntroApp::SetString("SUBTITLE", IntroApp::GetString(name));
    }
    fLastSubtitleTime = t;
    // Moves on one entry per call, and only past the end: at t equal to end the entry is already
    // over but stays current.
    if (end < t)
        mSubtitle = mSubtitle->NextSiblingElement();
}

} // namespace Kite
