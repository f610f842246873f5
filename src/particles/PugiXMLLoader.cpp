/*
 * Pulls a particle library out of an XML document, one shape or effect per call. Open parses the
 * file and places cursors on the first IMAGE and the first EFFECT; GetNextShape and GetNextEffect
 * each build from their cursor and move it on. Shapes have to be read before effects, because an
 * emitter finds its image by searching the list passed to GetNextEffect. ReadEffect and
 * ReadEmitter call each other, so nested effects are built to whatever depth the file has. Missing
 * attributes do not fail the load: they read as 0, false or empty text.
 */
#include "particles/PugiXMLLoader.h"
#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/PugiLoad.h"
#include "particles/Effect.h"
#include "particles/Emitter.h"
#include "particles/Rnd.h"

#include <cstring>

namespace Pfx {

namespace {

int ReadInt(pugi::xml_node node, const char* name)
{
    pugi::xml_attribute a = node.attribute(name);
    return a ? ParseInt(a.value()) : 0;
}

float ReadFloat(pugi::xml_node node, const char* name)
{
    pugi::xml_attribute a = node.attribute(name);
    return a ? ParseFloat(a.value()) : 0.0f;
}

// Only the first character decides: "1", "true" and "Yes" are true, "0" and "false" are not. A
// missing attribute has an empty value in pugixml, so c is then the terminator and the result is
// false.
bool ReadBool(pugi::xml_node node, const char* name)
{
    char c = node.attribute(name).value()[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

// An enumeration 0..last; anything else reads as 0.
int ReadEnum(pugi::xml_node node, const char* name, int last)
{
    // With last = 3, "2" stays 2, while "4" and "-1" both become 0.
    int v = ReadInt(node, name);
    return v >= 0 && v <= last ? v : 0;
}

std::string ReadText(pugi::xml_node node, const char* name) { return node.attribute(name).value(); }

std::string JoinPath(const std::string& prefix, const std::string& name)
{
    // An empty prefix adds no slash: "" and "Fire" give "Fire", "Smoke" and "Fire" give
    // "Smoke/Fire".
    return prefix.empty() ? name : prefix + "/" + name;
}

// Appends a key element (FRAME, VALUE and its control points) to a curve.
void ReadKey(pugi::xml_node key, AttributeCurve& curve, bool readControlPoints)
{
    AttributeNode& node = curve.AddNode(ReadFloat(key, "FRAME"), ReadFloat(key, "VALUE"));
    // Curves whose table row has readControlPoints off keep plain keys, even if the file holds
    // CURVE children for them.
    if (!readControlPoints)
        return;
    for (pugi::xml_node c = key.child("CURVE"); c; c = c.next_sibling("CURVE"))
        node.SetCurvePoints(ReadFloat(c, "LEFT_CURVE_POINT_X"), ReadFloat(c, "LEFT_CURVE_POINT_Y"),
                            ReadFloat(c, "RIGHT_CURVE_POINT_X"), ReadFloat(c, "RIGHT_CURVE_POINT_Y"));
}

// The curve id of an element name in a table, or -1.
template <size_t N>
int FindCurve(const std::array<CurveInfo, N>& table, const char* element)
{
    // The position in the table is the curve id handed to Curve(), so the order of a table's rows
    // must match the ids. The comparison is case-sensitive.
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(table[i].element, element) == 0)
            return static_cast<int>(i);
    return -1;
}

} // namespace

bool PugiXMLLoader::Open(const std::string& fileName)
{
    mErrorText[0] = '\0';
    mDocument.reset();
    // The old handles point into the document that was just reset, so they are emptied before
    // anything can fail; after a failed Open both GetNext methods then report the end at once.
    mImage = mEffect = mFolder = pugi::xml_node();
    pugi::xml_parse_result result =
        LoadPugiXmlStream(mDocument, OpenFile(fileName, "rb"), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        // A file that was not found returns false without a log entry here; a file that does not
        // parse is logged with the byte offset of the error.
        if (result.status != pugi::status_file_not_found)
            LogBadData(fileName, FormatString("%s (at byte %lld)", result.description(),
                                              static_cast<long long>(result.offset)));
        return false;
    }
    pugi::xml_node root = mDocument.child("EFFECTS");
    if (!root) {
        LogBadData(fileName, "the root element is not \"EFFECTS\"; no effects");
        return false;
    }
    // pugixml returns an empty node for a missing child and accepts calls on it, so a library
    // without SHAPES just has no images.
    mImage = root.child("SHAPES").child("IMAGE");
    // Stops at the first folder that directly holds an EFFECT; empty folders before it are passed
    // over.
    for (pugi::xml_node folder = root.child("FOLDER"); folder; folder = folder.next_sibling("FOLDER")) {
        if (pugi::xml_node effect = folder.child("EFFECT")) {
            mFolder = folder;
            mEffect = effect;
            break;
        }
    }
    // Effects directly under the root are used only when no folder has one. mFolder stays empty
    // then, so their paths get no folder prefix.
    if (!mEffect)
        mEffect = root.child("EFFECT");
    return true;
}

bool PugiXMLLoader::GetNextShape(AnimImage* shape)
{
    mErrorText[0] = '\0';
    if (!mImage)
        return false;
    shape->mFilename = ReadText(mImage, "URL");
    shape->fWidth = ReadFloat(mImage, "WIDTH");
    shape->fHeight = ReadFloat(mImage, "HEIGHT");
    shape->mFrames = ReadInt(mImage, "FRAMES");
    // ReadEmitter adds the same offset to the index it looks for, so mShapeIndexOffset must not
    // change between reading the shapes and reading their effects. INDEX 3 with an offset of 100
    // is stored as 103.
    shape->mIndex = ReadInt(mImage, "INDEX") + mShapeIndexOffset;
    shape->fMaxRadius = ReadFloat(mImage, "MAX_RADIUS");
    // Both a missing MAX_RADIUS and a written 0 end up here. FindRadius is called only after the
    // file name, size and frame count are filled in.
    if (shape->fMaxRadius == 0.0f)
        shape->FindRadius();
    mImage = mImage.next_sibling("IMAGE");
    return true;
}

Effect* PugiXMLLoader::GetNextEffect(const std::vector<std::unique_ptr<AnimImage>>& shapes)
{
    if (!mEffect)
        return nullptr;
    // The folder name is taken before the cursor moves, since the step below may already lead to
    // the next folder.
    std::string prefix = mFolder ? ReadText(mFolder, "NAME") : std::string();
    Effect* effect = ReadEffect(mEffect, nullptr, prefix, shapes);
    mEffect = mEffect.next_sibling("EFFECT");
    // After the last folder both handles are empty and the next call returns null. Without folders
    // mFolder is empty, and running out of siblings ends the walk directly.
    if (!mEffect && mFolder) {
        // A folder without an effect ends the walk.
        mFolder = mFolder.next_sibling("FOLDER");
        mEffect = mFolder.child("EFFECT");
    }
    return effect;
}

// The prefix counts only for a top-level effect, whose parent is null; a sub-effect continues the
// path of its emitter. The new effect is returned without an owner, so the caller must take it
// over.
Effect* PugiXMLLoader::ReadEffect(pugi::xml_node node, Emitter* parent, const std::string& prefix,
                                  const std::vector<std::unique_ptr<AnimImage>>& shapes)
{
    auto* effect = new Effect;
    effect->mName = ReadText(node, "NAME");
    effect->mType = ReadEnum(node, "TYPE", 3);
    effect->bEmitAtPoints = ReadBool(node, "EMITATPOINTS");
    effect->mMaxGX = ReadInt(node, "MAXGX");
    effect->mMaxGY = ReadInt(node, "MAXGY");
    effect->mEmissionType = ReadEnum(node, "EMISSION_TYPE", 3);
    effect->fEllipseArc = ReadFloat(node, "ELLIPSE_ARC");
    // Puts the middle of the arc at 90 degrees: an arc of 360 starts at -90, an arc of 90 at 45.
    // The half is truncated, so 91 also starts at 45.
    effect->mArcStart = 90 - TruncToInt(effect->fEllipseArc * 0.5f);
    effect->mEffectLength = ReadInt(node, "EFFECT_LENGTH");
    effect->bUniform = ReadBool(node, "UNIFORM");
    effect->bHandleCenter = ReadBool(node, "HANDLE_CENTER");
    effect->mHandleX = ReadInt(node, "HANDLE_X");
    effect->mHandleY = ReadInt(node, "HANDLE_Y");
    effect->bTraverseEdge = ReadBool(node, "TRAVERSE_EDGE");
    effect->mEndBehaviour = ReadEnum(node, "END_BEHAVIOUR", 2);
    effect->bDistanceSetByLife = ReadBool(node, "DISTANCE_SET_BY_LIFE");
    effect->bReverseSpawnDirection = ReadBool(node, "REVERSE_SPAWN_DIRECTION");
    effect->mParentEmitter = parent;
    // Must be set before the emitters are read, as they build their paths on it. Folder F, effect
    // E, emitter P and sub-effect S give "F/E/P/S".
    effect->mPath = JoinPath(parent ? parent->mPath : prefix, effect->mName);

    // Without this element the effect keeps its initial animation values; with it, each attribute
    // left out is written as 0 or false.
    if (pugi::xml_node anim = node.child("ANIMATION_PROPERTIES")) {
        effect->mAnimFrames = ReadInt(anim, "FRAMES");
        effect->mAnimWidth = ReadInt(anim, "WIDTH");
        effect->mAnimHeight = ReadInt(anim, "HEIGHT");
        effect->mAnimX = ReadInt(anim, "X");
        effect->mAnimY = ReadInt(anim, "Y");
        effect->mSeed = ReadInt(anim, "SEED");
        effect->bLooped = effect->bLooped2 = ReadBool(anim, "LOOPED");
        effect->fAnimZoom = ReadFloat(anim, "ZOOM");
    }

    bool hasStretch = false;
    // Keys of different curves may be mixed in the file: each is appended to its own curve in
    // document order, and elements not in the table are passed over.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        int id = FindCurve(kEffectCurveInfo, child.name());
        if (id < 0)
            continue;
        hasStretch = hasStretch || id == EffectCurve::Stretch;
        ReadKey(child, effect->Curve(id), kEffectCurveInfo[static_cast<size_t>(id)].readControlPoints);
    }
    // An effect without a stretch key gets a single one of value 1 at frame 0, so this curve is
    // not left empty.
    if (!hasStretch)
        effect->Curve(EffectCurve::Stretch).AddNode(0.0f, 1.0f);

    for (pugi::xml_node p = node.child("PARTICLE"); p; p = p.next_sibling("PARTICLE"))
        effect->AddEmitter(ReadEmitter(p, *effect, shapes));
    return effect;
}

Emitter* PugiXMLLoader::ReadEmitter(pugi::xml_node node, Effect& parent,
                                    const std::vector<std::unique_ptr<AnimImage>>& shapes)
{
    auto* emitter = new Emitter;
    emitter->mParentEffect = &parent;
    emitter->mName = ReadText(node, "NAME");
    emitter->mHandleX = ReadInt(node, "HANDLE_X");
    emitter->mHandleY = ReadInt(node, "HANDLE_Y");
    emitter->bHandleCentered = ReadBool(node, "HANDLE_CENTERED");
    // Only blend mode 4 sets the flag; other values and a missing attribute give 0.
    emitter->mAdditive = ReadInt(node, "BLENDMODE") == 4 ? 1 : 0;
    emitter->bRelative = ReadBool(node, "RELATIVE");
    emitter->bRandomColor = ReadBool(node, "RANDOM_COLOR");
    emitter->mLayer = ReadEnum(node, "LAYER", 9);
    emitter->bSingleParticle = ReadBool(node, "SINGLE_PARTICLE");
    emitter->bAnimate = ReadBool(node, "ANIMATE");
    emitter->bAnimateOnce = ReadBool(node, "ANIMATE_ONCE");
    emitter->fFrame = ReadFloat(node, "FRAME");
    emitter->bRandomStartFrame = ReadBool(node, "RANDOM_START_FRAME");
    emitter->mAnimationDirection = ReadInt(node, "ANIMATION_DIRECTION");
    // A missing or zero direction becomes 1, while a negative one is kept.
    if (emitter->mAnimationDirection == 0)
        emitter->mAnimationDirection = 1;
    emitter->bUniform = ReadBool(node, "UNIFORM");
    emitter->mAngleType = ReadEnum(node, "ANGLE_TYPE", 2);
    emitter->mAngleOffset = ReadInt(node, "ANGLE_OFFSET");
    emitter->bLockAngle = ReadBool(node, "LOCK_ANGLE");
    emitter->bAngleRelative = ReadBool(node, "ANGLE_RELATIVE");
    emitter->bUseEffectEmission = ReadBool(node, "USE_EFFECT_EMISSION");
    emitter->mColorRepeat = ReadInt(node, "COLOR_REPEAT");
    emitter->mAlphaRepeat = ReadInt(node, "ALPHA_REPEAT");
    emitter->bOneShot = ReadBool(node, "ONE_SHOT");
    emitter->bGroupParticles = ReadBool(node, "GROUP_PARTICLES");
    emitter->mPath = parent.mPath + "/" + emitter->mName;

    // A number that matches no shape leaves the emitter without one: its
    // particles run but are not drawn.
    if (pugi::xml_node index = node.child("SHAPE_INDEX")) {
        // The index is the text of the element, not an attribute. If two shapes share an index,
        // the first in the list wins. The list keeps ownership of the image; the emitter is given
        // a plain pointer.
        int wanted = ParseInt(index.child_value()) + mShapeIndexOffset;
        for (const auto& shape : shapes) {
            if (shape->GetIndex() == wanted) {
                emitter->SetShape(shape.get());
                break;
            }
        }
    }

    // These settings may also come as child elements with a VALUE, which override the attributes
    // read above: attribute ANGLE_TYPE 2 with a child of VALUE 1 gives 1. A child without VALUE
    // still overrides, with 0 or false.
    if (pugi::xml_node n = node.child("ANGLE_TYPE"))
        emitter->mAngleType = ReadEnum(n, "VALUE", 2);
    if (pugi::xml_node n = node.child("ANGLE_OFFSET"))
        emitter->mAngleOffset = ReadInt(n, "VALUE");
    // The element is called LOCKED_ANGLE, though the attribute for the same setting is LOCK_ANGLE.
    if (pugi::xml_node n = node.child("LOCKED_ANGLE"))
        emitter->bLockAngle = ReadBool(n, "VALUE");
    if (pugi::xml_node n = node.child("ANGLE_RELATIVE"))
        emitter->bAngleRelative = ReadBool(n, "VALUE");
    if (pugi::xml_node n = node.child("USE_EFFECT_EMISSION"))
        emitter->bUseEffectEmission = ReadBool(n, "VALUE");
    if (pugi::xml_node n = node.child("COLOR_REPEAT"))
        emitter->mColorRepeat = ReadInt(n, "VALUE");
    if (pugi::xml_node n = node.child("ALPHA_REPEAT"))
        emitter->mAlphaRepeat = ReadInt(n, "VALUE");
    if (pugi::xml_node n = node.child("ONE_SHOT"))
        emitter->bOneShot = ReadBool(n, "VALUE");
    if (pugi::xml_node n = node.child("HANDLE_CENTERED"))
        emitter->bHandleCentered = ReadBool(n, "VALUE");

    // Works like the curve loop in ReadEffect, but adds no default key: a curve not mentioned in
    // the file gets none here.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        int id = FindCurve(kEmitterCurveInfo, child.name());
        if (id >= 0)
            ReadKey(child, emitter->Curve(id), kEmitterCurveInfo[static_cast<size_t>(id)].readControlPoints);
    }

    // Only the first EFFECT child is read. The emitter's mPath is already set at this point, which
    // ReadEffect needs for the path of the sub-effect; the empty prefix is not used.
    if (pugi::xml_node sub = node.child("EFFECT"))
        emitter->AddSubEffect(ReadEffect(sub, emitter, std::string(), shapes));
    return emitter;
}

} // namespace Pfx
