/*
 * Builds a scene from its Lua and XML files: the XML becomes objects, actions and animations,
 * frame rectangles are flattened into tables, and handler actions are written out as generated Lua
 * text. Load drives it all; the Read helpers each turn one element into a struct, and
 * ApplyDefaultAnimation then poses the object from its first default animation. Linking and the
 * _init and _postinit events come last, and happen even if no XML was loaded.
 */
#include "scene/McfFile.h"

#include "base/FileUtil.h"
#include "base/TruncToInt.h"
#include "script/LuaHost.h"

#include <tinyxml.h>

#include <algorithm>

namespace Kite {

namespace {

std::string Attr(const TiXmlElement* e, const char* name)
{
    const char* v = e->Attribute(name);
    return v ? std::string(v) : std::string();
}

bool BoolAttr(const TiXmlElement* e, const char* name)
{
    std::string v = Attr(e, name);
    return v == "1" || CompareNoCase(v, "true") == 0;
}

void ReadActions(const TiXmlElement* block, McfScript& script)
{
    script.mText = Attr(block, "script");
    for (const TiXmlElement* a = block->FirstChildElement("action"); a; a = a->NextSiblingElement("action")) {
        McfAction action;
        action.mName = StringToLower(Attr(a, "name"));
        action.mScript = Attr(a, "script");
        action.mScriptCopy = action.mScript;
        action.mTarget = Attr(a, "target");
        script.mActions.push_back(std::move(action));
    }
}

// The position of a name is the channel number stored in each key, so this order has to match the
// kChannel constants passed to Evaluate.
constexpr const char* kChannelNames[kChannelCount] = {"x", "y", "sx", "a", "t", "f", "sy"};

McfAnimation ReadAnimation(const TiXmlElement* e)
{
    McfAnimation animation;
    animation.mPreset = Attr(e, "preset");
    animation.bDefault = ParseInt(Attr(e, "default")) != 0;
    animation.bLoop = ParseInt(Attr(e, "loop")) != 0;
    // Keys channel by channel, each channel in file order.
    for (int channel = 0; channel < kChannelCount; ++channel) {
        for (const TiXmlElement* c = e->FirstChildElement(kChannelNames[channel]); c;
             c = c->NextSiblingElement(kChannelNames[channel])) {
            uint8_t curve = ParseInt(Attr(c, "curve")) != 0 ? 1 : 0;
            for (const TiXmlElement* k = c->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
                McfAnimationKey key;
                key.mCurve = curve;
                key.mChannel = channel;
                // Frames become time by dividing by 24, so frame 36 gives 1.5.
                key.fTime = ParseFloat(Attr(k, "frame")) / 24.0f;
                const char* text = k->GetText();
                key.fValue = text ? ParseFloat(text) : 0.0f;
                animation.fDuration = std::max(animation.fDuration, key.fTime);
                animation.mKeys.push_back(key);
            }
        }
    }
    return animation;
}

void ReadProperties(const TiXmlElement* p, McfObject& object, bool& dummy)
{
    object.mName = SceneObjectName(Attr(p, "name"));
    object.fX = ParseFloat(Attr(p, "x"));
    object.fY = ParseFloat(Attr(p, "y"));
    std::string sx = Attr(p, "sx");
    // Without "sx" the object keeps its default scales, and "sy" is not even looked at.
    if (!sx.empty()) {
        object.fScaleX = ParseFloat(sx);
        // A missing "sy", or one equal to "sx", keeps the object uniform:
        // its vertical scale follows the horizontal one.
        object.fScaleY = object.fScaleX;
        std::string sy = Attr(p, "sy");
        if (!sy.empty()) {
            float scaleY = ParseFloat(sy);
            if (scaleY != object.fScaleX) {
                object.fScaleY = scaleY;
                object.bUniform = false;
            }
        }
    }
    // The file's angle has the opposite sign to the object's: "30" is stored as -30.
    // ApplyDefaultAnimation flips it in the same way.
    object.fAngle = -ParseFloat(Attr(p, "a"));
    std::string t = Attr(p, "t");
    if (!t.empty())
        object.fAlpha = static_cast<float>(ParseInt(t));
    object.bFxBefore = BoolAttr(p, "fxbefore");
    object.bOverlay = BoolAttr(p, "overlay");
    if (BoolAttr(p, "disabled"))
        object.mFlags |= kObjectLocked;
    object.bAdditive = BoolAttr(p, "additive");
    dummy = BoolAttr(p, "dummy");
    std::string effect = Attr(p, "effect");
    if (!effect.empty())
        object.mEffectName = effect;

    if (const TiXmlElement* s = p->FirstChildElement("script")) {
        object.mScript = std::make_unique<McfScript>();
        ReadActions(s, *object.mScript);
        for (const McfAction& action : object.mScript->mActions)
            if (action.mName == "_grid" || action.mName == "_project")
                object.bQuad = true;
    }
}

void ApplyDefaultAnimation(McfObject& object, int frameCount)
{
    const McfAnimation* animation = nullptr;
    for (const McfAnimation& a : object.mAnimations) {
        if (a.bDefault) {
            animation = &a;
            break;
        }
    }
    if (!animation)
        return;
    object.fX = animation->Evaluate(kChannelX, object.fX);
    object.fY = animation->Evaluate(kChannelY, object.fY);
    object.fScaleX = animation->Evaluate(kChannelScaleX, object.fScaleX);
    // Evaluate works with the file's sign, so the stored angle is flipped going in and again
    // coming out: -30 goes in as 30, and an unchanged 30 returns to -30.
    object.fAngle = -animation->Evaluate(kChannelAngle, -object.fAngle);
    object.fAlpha = animation->Evaluate(kChannelAlpha, object.fAlpha);
    int frame = TruncToInt(animation->Evaluate(kChannelFrame, 0));
    // Wraps the frame into 0 to frameCount - 1. The remainder keeps its sign, so with 5 frames 7
    // gives 2, while -1 stays -1 and needs 5 added to become 4. A count of 0 would divide by zero.
    if (frameCount > 0) {
        frame %= frameCount;
        if (frame < 0)
            frame += frameCount;
    } else {
        frame = 0;
    }
    object.mFrame = frame;
    // A uniform object's vertical scale follows the horizontal one unless
    // the animation sets it.
    object.fScaleY = animation->Evaluate(kChannelScaleY, object.bUniform ? object.fScaleX : object.fScaleY);
    // Uniformity is judged again on whole numbers once both scales are final, so 80.2 and 80.9
    // count as equal.
    object.bUniform = TruncToInt(object.fScaleX) == TruncToInt(object.fScaleY);
}

// The generated script text of one handler action.
void AppendHandler(std::string& out, const std::string& scene, const std::string& function,
                   const std::string& script)
{
    out += "function class_";
    out += scene;
    out += '.';
    out += function;
    out += " ()\n\t";
    out += script;
    out += "\nend\n\n";
}

bool IsHandler(const McfAction& action) { return !action.mName.empty() && action.mName[0] == '_' && !action.mScript.empty(); }

int16_t To16(long long v) { return static_cast<int16_t>(v); }

} // namespace

std::string SceneObjectName(std::string_view raw)
{
    // "Blue-Key 2" becomes "blue_key_2". The result is the key in mObjectMap and part of the
    // generated function names; other characters are only lowered.
    std::string name = StringToLower(raw);
    for (char& c : name)
        if (c == ' ' || c == '-')
            c = '_';
    return name;
}

void McfFile::Load()
{
    // Names that would leave the game folder load nothing.
    if (!RefuseOutsideGameFolder(mName, "scene")) {
        // Runs before the XML is opened, so the script cannot rely on this scene's objects yet,
        // and it runs even when the XML then fails to load.
        RunLuaFile("data/lua/" + mName + ".lua");

        TiXmlDocument doc;
        if (LoadXmlFile(doc, "data/xml/" + mName + ".xml")) {
            bLoaded = true;
            bFromFile = true;
            std::string generated = "class_" + mName + " = {}\n\n";
            // One entry per object, at the same index as in mObjects; the table loop below pairs
            // them by that index, so mObjects has to be empty when Load starts.
            std::vector<std::vector<McfFrameRect>> frames;

            if (const TiXmlElement* root = doc.FirstChildElement("resource")) {
                if (const TiXmlElement* init = root->FirstChildElement("init")) {
                    mInitScript = std::make_unique<McfScript>();
                    ReadActions(init, *mInitScript);
                    for (const McfAction& action : mInitScript->mActions)
                        if (IsHandler(action))
                            AppendHandler(generated, mName, action.mName, action.mScript);
                }
                for (const TiXmlElement* e = root->FirstChildElement("object"); e;
                     e = e->NextSiblingElement("object")) {
                    auto object = std::make_unique<McfObject>();
                    object->mScene = this;
                    object->mIndex = static_cast<int>(mObjects.size());
                    std::vector<McfFrameRect> rects;
                    const TiXmlElement* p = e->FirstChildElement("properties");
                    bool dummy = false;
                    if (p) {
                        ReadProperties(p, *object, dummy);
                        if (!dummy) {
                            for (const TiXmlElement* f = e->FirstChildElement("frame"); f;
                                 f = f->NextSiblingElement("frame")) {
                                long long x = ParseInt(Attr(f, "x")), y = ParseInt(Attr(f, "y"));
                                long long w = ParseInt(Attr(f, "w")), h = ParseInt(Attr(f, "h"));
                                // Size turns into right and bottom edges: x 10 with w 32 is stored
                                // as 10 to 42.
                                rects.push_back({To16(x), To16(y), To16(x + w), To16(y + h)});
                            }
                        }
                        for (const TiXmlElement* a = e->FirstChildElement("animation"); a;
                             a = a->NextSiblingElement("animation"))
                            object->mAnimations.push_back(ReadAnimation(a));
                    }
                    // An object without "properties" stays as a nameless
                    // object with one empty frame, so later indices hold.
                    if (rects.empty()) {
                        // Dummies and objects without frame elements get this placeholder too, so
                        // the frame tables have at least one slot per object.
                        rects.push_back({0, 0, 0, 0});
                        object->bFxBefore = true;
                    }
                    // Has to follow the placeholder, because the frame number is wrapped to the
                    // final count, and precede the home position, which is taken from the posed
                    // object.
                    ApplyDefaultAnimation(*object, static_cast<int>(rects.size()));
                    object->fHomeX = static_cast<float>(static_cast<int16_t>(TruncToInt(object->fX)));
                    object->fHomeY = static_cast<float>(static_cast<int16_t>(TruncToInt(object->fY)));
                    object->fFrame = static_cast<float>(object->mFrame);
                    object->SetRest();

                    // The object's name is appended to keep handlers apart: "_click" on object
                    // "door" in scene "menu" becomes class_menu._click_door, while init handlers
                    // keep their bare name.
                    if (object->mScript)
                        for (const McfAction& action : object->mScript->mActions)
                            if (IsHandler(action))
                                AppendHandler(generated, mName, action.mName + "_" + object->mName, action.mScript);

                    // mObjects owns the object and the map only points to it, so the pointer is
                    // taken before the move. Of two objects with the same name the map finds the
                    // later, though both stay in mObjects.
                    mObjectMap[object->mName] = object.get();
                    mObjects.push_back(std::move(object));
                    frames.push_back(std::move(rects));
                }
            }

            // Frame tables: one name per object, each frame a slot.
            for (size_t i = 0; i < mObjects.size(); ++i) {
                McfObject* object = mObjects[i].get();
                object->mNameIndex = static_cast<int>(mNames.size());
                mNames.push_back(object->mName);
                // With objects of 2 and 3 frames the first slots are 0 and 2, and mSlotCount ends
                // at 5.
                mFirstSlot.push_back(mSlotCount);
                for (const McfFrameRect& r : frames[i]) {
                    mFrameSlots.push_back(static_cast<int>(mFrameRects.size()));
                    mFrameRects.push_back(r);
                    ++mSlotCount;
                }
            }
            mFrameCount = static_cast<int>(mFrameRects.size());
            mNameCount = static_cast<int>(mNames.size());

            if (IsPlainSceneName(mName)) {
                if (RWopsPtr out = OpenFile("data/lua_auto/" + mName + ".lua", "wb"))
                    WriteStream(generated.data(), 1, generated.size(), out.get());
            }
        }
    }

    LinkObjects();
    SendEvent("_init");
    // The size is read anew at each step, so the loop holds if a handler makes mObjects grow.
    // Objects get _init after the scene itself and before _postinit.
    for (size_t i = 0; i < mObjects.size(); ++i)
        SendEvent("_init", mObjects[i].get());
    SendEvent("_postinit");
}

} // namespace Kite
