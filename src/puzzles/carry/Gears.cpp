/*
 * Simulates a train of gears on rods. The constructor collects the scene's pieces, scatters the
 * loose gears over free rods and works out which gears turn; picking up, dropping and loading
 * change the layout and then call UpdateDrive again. Update only adds up time and turning, from
 * which Draw derives the angles. mStore owns the gears, while mGears holds their changing order,
 * so mCarried, an index into mGears, is good only until that list is reordered.
 */
#include "puzzles/carry/Gears.h"

#include "base/Random.h"
#include "base/SavedReads.h"
#include "base/TruncToInt.h"
#include "base/ValueStore.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "puzzles/kit/SavedKeys.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cmath>

namespace Kite {

using namespace PuzzleKit;

namespace {

struct GearSpec {
    const char* name;
    bool fixed;
    float radius;
};

constexpr GearSpec kGearSpecs[] = {
    {"GEAR_RED", true, 44},     {"GEAR_GREEN", true, 44},   {"GEAR_BIG_1", false, 44},
    {"GEAR_BIG_2", false, 44},  {"GEAR_BIG_3", false, 44},  {"GEAR_SMALL_1", false, 26},
    {"GEAR_SMALL_2", false, 26}, {"GEAR_SMALL_3", false, 26}, {"GEAR_SMALL_4", false, 26},
};

constexpr int kRodCount = 16;

} // namespace

CGears::CGears(McfFile* scene, PuzzleHost& host) : CEventListener(1007, scene), mHost(host), mFiring(host)
{
    // ROD_13 is skipped, and a rod the scene lacks still takes a slot, marked unusable. There are
    // thus always kRodCount entries and an index means the same rod in every save: ROD_14 is index
    // 12.
    for (int n = 1; n <= 17; ++n) {
        if (n == 13)
            continue;
        GearRod rod;
        rod.mRod = FindPiece(scene, IndexedName("ROD_", n));
        rod.bUsable = rod.mRod != nullptr;
        SetHidden(rod.mRod, true);
        mRods.push_back(rod);
    }
    for (const GearSpec& spec : kGearSpecs) {
        McfObject* object = FindPiece(scene, spec.name);
        SetHidden(object, true);
        // A gear without a piece is left out, so each entry of mGears has an object that later
        // code can use unchecked.
        if (!object)
            continue;
        auto gear = std::make_unique<Gear>();
        gear->bFixed = spec.fixed;
        gear->fRadius = spec.radius;
        gear->mObject = object;
        mGears.push_back(gear.get());
        if (NameIs(object, "GEAR_RED"))
            mDriver = gear.get();
        else if (NameIs(object, "GEAR_GREEN"))
            mTarget = gear.get();
        mStore.push_back(std::move(gear));
    }
    mStatic = FindPiece(scene, "STATIC");
    SetHidden(mStatic, true);
    mPanel = FindPiece(scene, "PANEL");
    mMessage = FindPiece(scene, "MESSAGE_PART");
    PlaceRandomly();
    UpdateDrive();
}

CGears::~CGears() = default;

void CGears::PlaceRandomly()
{
    for (Gear* gear : mGears) {
        if (gear->bFixed)
            continue;
        // Must come before the draw below, which repeats until it hits a usable empty rod and
        // would never end without one.
        const bool anyFree = std::any_of(mRods.begin(), mRods.end(),
                                         [](const GearRod& rod) { return rod.bUsable && !rod.mGear; });
        if (!anyFree) {
            LogSceneProblem(mScene, "not enough rods for the gears");
            return;
        }
        GearRod* rod = nullptr;
        do {
            rod = &mRods[static_cast<size_t>(Rand() % kRodCount)];
        } while (!rod->bUsable || rod->mGear);
        rod->mGear = gear;
        McfObject* object = gear->mObject;
        // The home position is where DropCarried returns the gear when no rod is in reach.
        object->fX = object->fHomeX = rod->mRod->fX;
        object->fY = object->fHomeY = rod->mRod->fY;
        gear->fPhase = rod->fPhase;
    }
}

float CGears::TargetTurned() const { return mTarget ? mTarget->fTurned : 0.0f; }

int CGears::RodIndexOf(const Gear* gear) const
{
    for (size_t i = 0; i < mRods.size(); ++i)
        if (mRods[i].mGear == gear)
            return static_cast<int>(i);
    return -1;
}

// Starts afresh each time: all gears stop, the driver gets speed 1, and the motion spreads from
// mesh to mesh with alternating sign. A gear takes its direction from the first turning neighbour
// found and is not revisited. The carried gear keeps speed 0, so it passes nothing on either.
void CGears::UpdateDrive()
{
    for (Gear* gear : mGears)
        gear->fSpeed = 0;
    if (mDriver)
        mDriver->fSpeed = 1;
    const Gear* carried = mCarried >= 0 ? mGears[static_cast<size_t>(mCarried)] : nullptr;
    // Each mesh sets one still gear turning, so this ends after at most one
    // pass per gear.
    bool meshed = true;
    while (meshed) {
        meshed = false;
        for (Gear* d : mGears) {
            if (d->fSpeed != 0 || d == carried)
                continue;
            for (const Gear* i : mGears) {
                if (i == d || i->fSpeed == 0)
                    continue;
                const double dx = static_cast<double>(i->mObject->fX) - d->mObject->fX;
                const double dy = static_cast<double>(i->mObject->fY) - d->mObject->fY;
                const long long h = TruncToInt(dx * dx + dy * dy);
                // Gears mesh when their distance is a little below the sum of the radii, but not
                // when they overlap further. For radii 44 and 26, l is 68: a distance of 60 meshes
                // (3600 < 4624 and 60 > 53), while 50 is too close and 68 too far.
                const long long l = TruncToInt(static_cast<double>(d->fRadius) + i->fRadius - 2);
                if (h < l * l && TruncToInt(std::sqrt(static_cast<double>(h))) > l - 15) {
                    d->fSpeed = -i->fSpeed;
                    // Only the remainder of the direction within 10 degrees is kept, so 47 gives
                    // 7; DrawAngle adds it to the turning.
                    d->fPhase = std::fmod(DirectionToDegrees(static_cast<float>(dx), static_cast<float>(dy), 0), 10.0f);
                    meshed = true;
                    break;
                }
            }
            if (meshed)
                break;
        }
    }
}

Gear* CGears::FindGear(const std::string& name) const
{
    for (Gear* gear : mGears)
        if (NameIs(gear->mObject, name))
            return gear;
    return nullptr;
}

GearRod* CGears::FindRod(const std::string& name)
{
    for (GearRod& rod : mRods)
        if (NameIs(rod.mRod, name))
            return &rod;
    return nullptr;
}

// Takes the gear off its old rod first, so that it never sits on two. A gear already on the new
// rod loses its entry there but not its position; during Load it is placed by its own saved entry.
void CGears::PutGearOnRod(const std::string& gearName, const std::string& rodName)
{
    Gear* gear = FindGear(gearName);
    GearRod* rod = FindRod(rodName);
    if (!gear || !rod)
        return;
    for (GearRod& other : mRods) {
        if (other.mGear == gear) {
            other.mGear = nullptr;
            break;
        }
    }
    rod->mGear = gear;
    McfObject* object = gear->mObject;
    object->fX = object->fHomeX = rod->mRod->fX + 1;
    object->fY = object->fHomeY = rod->mRod->fY + 1;
}

void CGears::MouseMove(int x, int y)
{
    if (!mFiring.Enter() || mCarried < 0)
        return;
    McfObject* object = mGears[static_cast<size_t>(mCarried)]->mObject;
    // The grab offset keeps the same point of the gear under the pointer: grabbed 10 pixels in, a
    // pointer at scene x 150 puts the gear at 140.
    object->fX = x - mScene->fOffsetX - static_cast<float>(mGrabX);
    object->fY = y - mScene->fOffsetY - static_cast<float>(mGrabY);
}

void CGears::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    // Once the target has turned for more than 3 seconds in total, or the panel is at all visible,
    // the layout is frozen.
    if (TargetTurned() > 3 || AlphaOf(mPanel) > 0)
        return;
    if (mCarried < 0)
        PickUp(x, y);
    else
        DropCarried();
}

// Takes the first loose gear in list order that is not transparent under the pointer. Its rod
// keeps the mGear entry while it is carried, so a failed drop has only the position to restore,
// and a save made meanwhile still names that rod.
void CGears::PickUp(int x, int y)
{
    for (size_t i = 0; i < mGears.size(); ++i) {
        const Gear* gear = mGears[i];
        if (gear->bFixed || AlphaUnder(mScene, gear->mObject, x, y) == 0)
            continue;
        mCarried = static_cast<int>(i);
        mGrabX = TruncToInt(x - (static_cast<double>(gear->mObject->fX) + mScene->fOffsetX));
        mGrabY = TruncToInt(y - (static_cast<double>(gear->mObject->fY) + mScene->fOffsetY));
        UpdateDrive();
        mHost.PlaySound("GEAR");
        return;
    }
}

// A free rod is in reach when it is nearer than the gear's own radius: for 44, offsets of 30 and
// 30 give 1800 < 1936. If several are, the last in rod order is taken. The gear's own rod counts
// as occupied, and dropping there sends it home to the same place.
void CGears::DropCarried()
{
    Gear* gear = mGears[static_cast<size_t>(mCarried)];
    McfObject* object = gear->mObject;
    GearRod* target = nullptr;
    const double r2 = static_cast<double>(gear->fRadius) * gear->fRadius;
    for (GearRod& rod : mRods) {
        if (!rod.bUsable || rod.mGear)
            continue;
        const double dx = static_cast<double>(rod.mRod->fX) - object->fX;
        const double dy = static_cast<double>(rod.mRod->fY) - object->fY;
        if (dx * dx + dy * dy < r2)
            target = &rod;
    }
    if (target) {
        for (GearRod& rod : mRods)
            if (rod.mGear == gear)
                rod.mGear = nullptr;
        object->fX = object->fHomeX = target->mRod->fX;
        object->fY = object->fHomeY = target->mRod->fY;
        gear->fPhase = target->fPhase;
        target->mGear = gear;
        // Last in the list: drawn on top and saved last.
        mGears.erase(mGears.begin() + mCarried);
        mGears.push_back(gear);
    } else {
        object->fX = object->fHomeX;
        object->fY = object->fHomeY;
    }
    // Cleared only after the erase above has used it, and before UpdateDrive, which would
    // otherwise leave a gear out of the train as carried.
    mCarried = -1;
    UpdateDrive();
    mHost.PlaySound("GEAR");
}

void CGears::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    const float seconds = Seconds(elapsed);
    fClock += seconds;
    // The size of the speed is summed, so turning either way counts and a stop keeps the total.
    for (Gear* gear : mGears)
        gear->fTurned += std::fabs(gear->fSpeed) * seconds;
    if (mTarget && mTarget->fTurned > 1 && mMessage) {
        Unlock(mMessage);
        mMessage->bInvisible = false;
        mMessage->fAngle += seconds * mTarget->fSpeed * 30.0f * 44.0f / mTarget->fRadius;
    }
}

// The angle comes from the shared clock, not from a sum per gear, so a gear that joins late is in
// step at once. Smaller gears turn faster: radius 44 gives 30 degrees a second, radius 26 about
// 50.8, raised by 1.14 to about 57.9. That factor scales the phase too.
float CGears::DrawAngle(const Gear& gear) const
{
    float angle = fClock * gear.fSpeed * 30.0f * 44.0f / gear.fRadius + gear.fPhase;
    if (gear.fRadius == 26)
        angle *= 1.14f;
    return angle;
}

void CGears::Draw(DrawContext* dc)
{
    if (AlphaOf(mPanel) == 255)
        return;
    Image* atlas = mScene->mAtlas.get();
    auto draw = [&](McfObject* object) { DrawPieceWith(dc, object, atlas, mScene); };
    for (GearRod& rod : mRods)
        draw(rod.mRod);
    const Gear* carried = mCarried >= 0 ? mGears[static_cast<size_t>(mCarried)] : nullptr;
    for (Gear* gear : mGears) {
        if (gear == carried)
            continue;
        // A gear that has stopped keeps the angle it last had.
        if (gear->fSpeed != 0)
            gear->mObject->fAngle = DrawAngle(*gear);
        draw(gear->mObject);
    }
    // Occupied rods are drawn again so that they show over their gears.
    for (GearRod& rod : mRods)
        if (rod.mGear)
            draw(rod.mRod);
    if (carried) {
        carried->mObject->fAlpha = 128;
        draw(carried->mObject);
        carried->mObject->fAlpha = 255;
    }
    if (mMessage && !mMessage->bHidden && TargetTurned() >= 1)
        draw(mMessage);
    draw(mStatic);
    draw(mPanel);
}

bool CGears::Save(ValueStore& store)
{
    for (size_t i = 0; i < mGears.size(); ++i) {
        const int index = static_cast<int>(i);
        const Gear* gear = mGears[i];
        store.WriteString(SavedKey("gear_name_", index).c_str(), gear->mObject->mName.c_str());
        store.WriteNumber(SavedKey("gear_rod_id_", index).c_str(), static_cast<float>(RodIndexOf(gear)));
    }
    return true;
}

bool CGears::Load(ValueStore& store)
{
    for (size_t i = 0; i < mGears.size(); ++i) {
        const int index = static_cast<int>(i);
        const int rod = ReadSavedInt(store, SavedKey("gear_rod_id_", index));
        // Save writes -1 for a gear on no rod, such as the fixed ones, which stay where the scene
        // puts them.
        if (rod == -1)
            continue;
        const std::string& name = store.ReadString(SavedKey("gear_name_", index).c_str());
        if (rod < 0 || rod >= kRodCount || !mRods[static_cast<size_t>(rod)].bUsable) {
            LogFileProblem(SavedStoreName(store), "gear entry " + std::to_string(index) + " names no rod");
            continue;
        }
        if (name.empty() || !FindGear(name)) {
            LogFileProblem(SavedStoreName(store), "gear entry " + std::to_string(index) + " names no gear");
            continue;
        }
        PutGearOnRod(name, mRods[static_cast<size_t>(rod)].mRod->mName);
    }
    // Runs after all entries, since the meshes depend on the final positions.
    UpdateDrive();
    return true;
}

bool CGears::CanSkip() { return AlphaOf(mPanel) != 255 && TargetTurned() < 1; }

std::string CGears::GetInstructions()
{
    if (AlphaOf(mPanel) == 255 || TargetTurned() >= 1)
        return std::string();
    return mHost.GetString("GEARS_PUZZLE_INSTRUCTIONS");
}

} // namespace Kite
