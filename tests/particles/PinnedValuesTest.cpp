// Every value the particle update produces, pinned bit for bit over many
// updates for effects that between them take most paths of spawning, the
// life curves, the motion and the drawing: a change of how particles are
// stored or updated must not change a single one.
#include "ParticleTestSupport.h"
#include "support/Digest.h"

#include <cstdint>

using namespace Pfx;

namespace {

// Feeds the particle's state to the digest in a fixed order. The pinned digests rest on this set
// of fields, so adding or removing one means recording them all again.
void AddParticle(Digest& d, const Particle& p)
{
    for (float v : {p.fX, p.fY, p.fOldX, p.fOldY, p.fWorldX, p.fWorldY, p.fOldWorldX, p.fOldWorldY, p.fZoom,
                    p.fOldZoom, p.fMatrix[0], p.fMatrix[1], p.fMatrix[2], p.fMatrix[3], p.fBaseWidth, p.fBaseHeight,
                    p.fWeight, p.fGravity, p.fBaseWeight, p.fScaleX, p.fScaleY, p.fOldScaleX, p.fOldScaleY,
                    p.fSpeed, p.fBaseSpeed, p.fDirection, p.fRotation, p.fOldRotation, p.fWorldRotation,
                    p.fOldWorldRotation, p.fFrameRate, p.fFrame, p.fOldFrame, p.fBirthTime, p.fAge,
                    p.fAlphaRepeatAge, p.fColorRepeatAge, p.fAlpha, p.fSizeFactorX, p.fSizeFactorY, p.fSpin,
                    p.fDirectionVariation, p.fDirectionWobble, p.fSpeedWobble, p.fBaseDirection})
        d.Add(v);
    // The casts give the list a single type, which a braced list in a range-based for needs; for
    // the same reason floats, ints and bools have a loop each.
    for (int v : {p.mHandleX, p.mHandleY, static_cast<int>(p.mDead), p.mLifetime, static_cast<int>(p.mRed),
                  static_cast<int>(p.mGreen), static_cast<int>(p.mBlue), p.mWobbleTimer, p.ChildCount()})
        d.Add(v);
    for (bool v : {p.bRelative, p.bOnLine, p.bAnimating, p.bAnimateOnce, p.bReleased})
        d.Add(v);
}

void AddDrawn(Digest& d, const DrawnSprite& s)
{
    for (float v : {s.x, s.y, s.frame, s.handleX, s.handleY, s.rotation, s.scaleX, s.scaleY, s.alpha})
        d.Add(v);
    // The shape goes in by its index, since its address can differ from run to run. A sprite drawn
    // without a shape counts as -1.
    for (int v : {s.red, s.green, s.blue, s.sprite ? s.sprite->GetIndex() : -1})
        d.Add(v);
    d.Add(s.additive);
}

// Grouped particles, and those of their sub-effects, in drawing order.
void AddGrouped(Digest& d, const Effect& effect)
{
    // Goes depth first: a particle, then the grouped particles of its sub-effects, then the next
    // particle. The recursion ends at particles without children. The cast relies on a particle's
    // children being effects.
    for (const ParticleList& list : effect.mGroupedParticles)
        for (const Particle* p = list.Front(); p; p = p->mListNext) {
            AddParticle(d, *p);
            for (const Entity* sub = p->FirstChild(); sub; sub = sub->NextSibling())
                AddGrouped(d, *static_cast<const Effect*>(sub));
        }
}

// Every live particle of the manager, lists first, then the grouped ones.
void AddManager(Digest& d, const RecordingManager& manager)
{
    // Only layer 0 is walked, which is enough because the test below creates its manager with one
    // layer.
    for (int list = 0; list < kParticleListCount; ++list)
        for (const Particle* p = manager.List(0, list).Front(); p; p = p->mListNext)
            AddParticle(d, *p);
    for (const Effect* effect : manager.Effects(0))
        AddGrouped(d, *effect);
    // The count comes from the pool and not from the lists, so a particle that is taken from the
    // pool but linked in none of the lists walked above still changes the digest.
    d.Add(manager.Live());
}

// Writes one curve key as a self-closing element. std::to_string prints six decimals, so a frame
// of 0.3f is written as 0.300000 and the loader reads that text back; a value needing more
// decimals would be rounded here.
std::string Key(const char* element, float frame, float value)
{
    return std::string("<") + element + " FRAME=\"" + std::to_string(frame) + "\" VALUE=\"" + std::to_string(value)
           + "\"/>";
}

// Effect curves at 1, the area given.
std::string UnitEffect(const std::string& attrs, float width, float height, const std::string& extra = "")
{
    // The EFFECT element is left open on purpose: the caller appends its emitters and then the
    // closing tag. A caller that forgets it produces XML that is not well formed.
    std::string s = "<EFFECT " + attrs + ">";
    // The effect curves multiply the emitter's values, so with all of them at 1 the amounts, lives
    // and speeds written in the emitters apply as they stand.
    for (const char* e : {"LIFE", "AMOUNT", "SIZEX", "SIZEY", "VELOCITY", "WEIGHT", "SPIN", "ALPHA"})
        s += Key(e, 0, 1);
    return s + Key("AREA_WIDTH", 0, width) + Key("AREA_HEIGHT", 0, height) + extra;
}

// Emitters choose a shape by its INDEX. Shape 0 has one frame; shape 1 has four and serves the
// emitters that animate or start at a random frame. Its unequal sides, 16 x 24, make a mix-up of
// width and height show.
const char* kShapes = R"(<SHAPES><IMAGE URL="img/dot.png" WIDTH="32" HEIGHT="32" FRAMES="1" INDEX="0"/>
    <IMAGE URL="img/strip.png" WIDTH="16" HEIGHT="24" FRAMES="4" INDEX="1"/></SHAPES>)";

// A busy area of spinning, falling, wobbling particles with curved alpha
// and colour over life.
std::string Swarm()
{
    struct KeyOf {
        const char* element;
        float frame, value;
    };
    // An amount of 400 at 80 updates per second is about 5 particles per update, and a life of
    // about 2000 ms is 160 updates. That would make some 800 live particles, far more than the
    // pool of 300 used below, so this effect also pins what happens once the pool is empty. Frames
    // of the over-life curves run from 0 at birth to 1 at death.
    const KeyOf keys[] = {
        {"AMOUNT", 0, 400}, {"AMOUNT_VARIATION", 0, 10}, {"LIFE", 0, 2000}, {"LIFE_VARIATION", 0, 300},
        {"BASE_SIZE_X", 0, 16}, {"SIZE_X_VARIATION", 0, 8}, {"BASE_SIZE_Y", 0, 16}, {"BASE_SPEED", 0, 60},
        {"VELOCITY_VARIATION", 0, 20}, {"BASE_WEIGHT", 0, 10}, {"WEIGHT_VARIATION", 0, 5}, {"BASE_SPIN", 0, 30},
        {"SPIN_VARIATION", 0, 60}, {"DIRECTION_VARIATION", 0, 1}, {"EMISSION_ANGLE", 0, 0},
        {"EMISSION_RANGE", 0, 180}, {"GLOBAL_VELOCITY", 0, 1}, {"VELOCITY_OVERTIME", 0, 1},
        {"VELOCITY_OVERTIME", 1, 0.3f}, {"WEIGHT_OVERTIME", 0, 1}, {"SPIN_OVERTIME", 0, 1},
        {"DIRECTION_VARIATIONOT", 0, 1}, {"SCALE_X_OVERTIME", 0, 0.2f}, {"SCALE_X_OVERTIME", 0.3f, 1},
        {"SCALE_X_OVERTIME", 1, 0}, {"SCALE_Y_OVERTIME", 0, 1}, {"RED_OVERTIME", 0, 255}, {"RED_OVERTIME", 1, 200},
        {"GREEN_OVERTIME", 0, 230}, {"GREEN_OVERTIME", 1, 90}, {"BLUE_OVERTIME", 0, 120}, {"BLUE_OVERTIME", 1, 20},
    };
    // The two literals are joined by the compiler into one start tag; the space that opens the
    // second keeps the attributes apart.
    std::string emitter = R"(<PARTICLE NAME="spark" BLENDMODE="4" HANDLE_CENTERED="1" UNIFORM="1" ANGLE_TYPE="1")"
                          R"( ANGLE_OFFSET="360"><SHAPE_INDEX>0</SHAPE_INDEX>)";
    for (const KeyOf& k : keys)
        emitter += Key(k.element, k.frame, k.value);
    // Written by hand and not through Key, because the alpha key at 0.2 has a CURVE child and Key
    // closes its element at once.
    emitter += R"(<ALPHA_OVERTIME FRAME="0" VALUE="0"/><ALPHA_OVERTIME FRAME="0.2" VALUE="1">)"
               R"(<CURVE LEFT_CURVE_POINT_Y="1.2"/></ALPHA_OVERTIME><ALPHA_OVERTIME FRAME="1" VALUE="0"/>)";
    return UnitEffect(R"(NAME="swarm" TYPE="1" HANDLE_CENTER="1")", 300, 200) + emitter + "</PARTICLE></EFFECT>";
}

// A turning, zooming point effect whose relative particles spin, splatter
// and each run a sub-effect of their own; the clock loops every 1.5 s.
std::string Orbit()
{
    // Angle and zoom have their last keys at 1500, the effect length, so one loop of the clock
    // makes a full turn while the zoom climbs to 1.6 and then drops back to 1. A run of 5 s passes
    // this restart three times. About 20 x 1.2 = 24 moons are alive at once, each with some 25 x
    // 0.3 = 7.5 dust particles, about 200 together, so the pool of 300 is enough. The closing tags
    // at the end finish dust, trail, moon and orbit in that order.
    return UnitEffect(R"(NAME="orbit" TYPE="0" HANDLE_X="10" HANDLE_Y="4" EFFECT_LENGTH="1500")", 0, 0,
                      R"(<ANGLE FRAME="0" VALUE="0"/><ANGLE FRAME="1500" VALUE="360"/>
                         <GLOBAL_ZOOM FRAME="0" VALUE="1"/><GLOBAL_ZOOM FRAME="1500" VALUE="1.6"/>)")
           + R"(<PARTICLE NAME="moon" RELATIVE="1" ANIMATE="1" ANGLE_TYPE="0" ANGLE_OFFSET="15" ANGLE_RELATIVE="1" HANDLE_X="3" HANDLE_Y="5">
        <SHAPE_INDEX>1</SHAPE_INDEX><AMOUNT FRAME="0" VALUE="20"/><LIFE FRAME="0" VALUE="1200"/><LIFE_VARIATION FRAME="0" VALUE="200"/>
        <BASE_SIZE_X FRAME="0" VALUE="12"/><BASE_SIZE_Y FRAME="0" VALUE="20"/><SIZE_Y_VARIATION FRAME="0" VALUE="6"/>
        <BASE_SPEED FRAME="0" VALUE="90"/><BASE_SPIN FRAME="0" VALUE="-45"/><SPIN_VARIATION FRAME="0" VALUE="30"/>
        <SPLATTER FRAME="0" VALUE="4"/><EMISSION_RANGE FRAME="0" VALUE="40"/>
        <GLOBAL_VELOCITY FRAME="0" VALUE="1"/><GLOBAL_VELOCITY FRAME="1000" VALUE="2"/>
        <VELOCITY_OVERTIME FRAME="0" VALUE="1"/><SPIN_OVERTIME FRAME="0" VALUE="1"/><SPIN_OVERTIME FRAME="1" VALUE="-2"/>
        <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><SCALE_Y_OVERTIME FRAME="0" VALUE="0.5"/><SCALE_Y_OVERTIME FRAME="1" VALUE="1.5"/>
        <DIRECTION FRAME="0" VALUE="0"/><DIRECTION FRAME="1" VALUE="90"/>
        <ALPHA_OVERTIME FRAME="0" VALUE="1"/><ALPHA_OVERTIME FRAME="1" VALUE="0.2"/>
        <FRAMERATE_OVERTIME FRAME="0" VALUE="8"/>
        )" + UnitEffect(R"(NAME="trail" TYPE="0")", 0, 0)
           + R"(<PARTICLE NAME="dust" ANGLE_TYPE="2" ANGLE_OFFSET="30"><SHAPE_INDEX>0</SHAPE_INDEX>
        <AMOUNT FRAME="0" VALUE="25"/><LIFE FRAME="0" VALUE="300"/><BASE_SIZE_X FRAME="0" VALUE="4"/><BASE_SIZE_Y FRAME="0" VALUE="4"/>
        <BASE_SPEED FRAME="0" VALUE="20"/><EMISSION_RANGE FRAME="0" VALUE="180"/><GLOBAL_VELOCITY FRAME="0" VALUE="1"/>
        <VELOCITY_OVERTIME FRAME="0" VALUE="1"/><SCALE_X_OVERTIME FRAME="0" VALUE="1"/><SCALE_Y_OVERTIME FRAME="0" VALUE="1"/>
        <ALPHA_OVERTIME FRAME="0" VALUE="0.8"/><ALPHA_OVERTIME FRAME="1" VALUE="0"/>
        </PARTICLE></EFFECT></PARTICLE></EFFECT>)";
}

// Particles travelling along a line and wrapping at its ends, their
// rotation locked to the line; a second emitter spawns at grid points and
// turns with its falling path.
std::string Rail()
{
    // Returns two separate effects, "rail" and "fall", and the test starts each in a case of its
    // own. The cars' speed curve goes from 1 to -1, so they turn back halfway through life and can
    // reach either end of the line. With 8 cars per second living 4 s, about 32 are alive, close
    // to the pinned 33; for the drops it is 25 x 1.5 = 37.5 against 38.
    return UnitEffect(R"(NAME="rail" TYPE="2" TRAVERSE_EDGE="1" END_BEHAVIOUR="1" HANDLE_X="20")", 200, 0,
                      R"(<ANGLE FRAME="0" VALUE="10"/>)")
           + R"(<PARTICLE NAME="car" LOCK_ANGLE="1" ANGLE_TYPE="0" ANGLE_OFFSET="5">
        <SHAPE_INDEX>0</SHAPE_INDEX><AMOUNT FRAME="0" VALUE="8"/><LIFE FRAME="0" VALUE="4000"/>
        <BASE_SIZE_X FRAME="0" VALUE="10"/><BASE_SIZE_Y FRAME="0" VALUE="10"/><BASE_SPEED FRAME="0" VALUE="250"/>
        <VELOCITY_VARIATION FRAME="0" VALUE="100"/><GLOBAL_VELOCITY FRAME="0" VALUE="1"/>
        <VELOCITY_OVERTIME FRAME="0" VALUE="1"/><VELOCITY_OVERTIME FRAME="1" VALUE="-1"/>
        <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><SCALE_Y_OVERTIME FRAME="0" VALUE="1"/><ALPHA_OVERTIME FRAME="0" VALUE="1"/>
        </PARTICLE></EFFECT>)"
           + UnitEffect(R"(NAME="fall" TYPE="2" EMITATPOINTS="1" MAXGX="5" EMISSION_TYPE="0")", 160, 0)
           + R"(<PARTICLE NAME="drop" LOCK_ANGLE="1" ANGLE_TYPE="0" ANIMATE="1" ANIMATE_ONCE="1">
        <SHAPE_INDEX>1</SHAPE_INDEX><AMOUNT FRAME="0" VALUE="25"/><LIFE FRAME="0" VALUE="1500"/>
        <BASE_SIZE_X FRAME="0" VALUE="10"/><BASE_SIZE_Y FRAME="0" VALUE="14"/><BASE_SPEED FRAME="0" VALUE="80"/>
        <BASE_WEIGHT FRAME="0" VALUE="40"/><WEIGHT_VARIATION FRAME="0" VALUE="20"/><EMISSION_RANGE FRAME="0" VALUE="20"/>
        <GLOBAL_VELOCITY FRAME="0" VALUE="1"/><VELOCITY_OVERTIME FRAME="0" VALUE="1"/>
        <WEIGHT_OVERTIME FRAME="0" VALUE="0.5"/><WEIGHT_OVERTIME FRAME="1" VALUE="1.5"/>
        <FRAMERATE_OVERTIME FRAME="0" VALUE="6"/><FRAMERATE_OVERTIME FRAME="1" VALUE="2"/>
        <STRETCH_OVERTIME FRAME="0" VALUE="0.05"/><STRETCH_OVERTIME FRAME="1" VALUE="0.2"/>
        <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><SCALE_Y_OVERTIME FRAME="0" VALUE="1"/><SCALE_Y_OVERTIME FRAME="1" VALUE="2"/>
        <ALPHA_OVERTIME FRAME="0" VALUE="1"/><ALPHA_OVERTIME FRAME="1" VALUE="0"/>
        </PARTICLE></EFFECT>)";
}

// A grid ellipse alternating outwards and inwards, with repeated alpha and
// colour, random colours, grouped particles on another list, single
// particles that renew and one-shot single particles.
std::string Ring()
{
    // The four emitters share one effect, so their spawning draws on the same random sequence and
    // a change in one can alter the others. Alpha repeats 3 times and colour 2 times, which keeps
    // the two repeat ages of a bead apart in the digest. The confetti is grouped, so it is reached
    // through AddGrouped and not through the manager's lists. In the 5 s run the lamp, with a life
    // of 400 ms, is renewed about a dozen times.
    return UnitEffect(R"(NAME="ring" TYPE="3" EMITATPOINTS="1" MAXGX="12" ELLIPSE_ARC="270" EMISSION_TYPE="3" UNIFORM="1")",
                      120, 80, R"(<SIZEX FRAME="0" VALUE="1"/><SIZEX FRAME="2000" VALUE="2"/>)")
           + R"(<PARTICLE NAME="bead" ALPHA_REPEAT="3" COLOR_REPEAT="2" ANGLE_TYPE="0">
        <SHAPE_INDEX>0</SHAPE_INDEX><AMOUNT FRAME="0" VALUE="60"/><LIFE FRAME="0" VALUE="900"/><LIFE_VARIATION FRAME="0" VALUE="100"/>
        <BASE_SIZE_X FRAME="0" VALUE="8"/><BASE_SIZE_Y FRAME="0" VALUE="12"/><BASE_SPEED FRAME="0" VALUE="30"/>
        <DIRECTION_VARIATION FRAME="0" VALUE="3"/><DIRECTION_VARIATIONOT FRAME="0" VALUE="0.5"/><DIRECTION_VARIATIONOT FRAME="1" VALUE="2"/>
        <GLOBAL_VELOCITY FRAME="0" VALUE="1"/><VELOCITY_OVERTIME FRAME="0" VALUE="1"/>
        <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><SCALE_X_OVERTIME FRAME="1" VALUE="3"/><SCALE_Y_OVERTIME FRAME="0" VALUE="1"/>
        <ALPHA_OVERTIME FRAME="0" VALUE="0"/><ALPHA_OVERTIME FRAME="0.5" VALUE="1"/><ALPHA_OVERTIME FRAME="1" VALUE="0"/>
        <RED_OVERTIME FRAME="0" VALUE="0"/><RED_OVERTIME FRAME="1" VALUE="255"/>
        <GREEN_OVERTIME FRAME="0" VALUE="255"/><GREEN_OVERTIME FRAME="1" VALUE="0"/>
        <BLUE_OVERTIME FRAME="0" VALUE="40"/><BLUE_OVERTIME FRAME="1" VALUE="90"/>
        </PARTICLE>
        <PARTICLE NAME="confetti" RANDOM_COLOR="1" GROUP_PARTICLES="1" LAYER="3" ANGLE_TYPE="1" ANGLE_OFFSET="180" RANDOM_START_FRAME="1">
        <SHAPE_INDEX>1</SHAPE_INDEX><AMOUNT FRAME="0" VALUE="30"/><LIFE FRAME="0" VALUE="700"/>
        <BASE_SIZE_X FRAME="0" VALUE="16"/><BASE_SIZE_Y FRAME="0" VALUE="24"/><BASE_SPEED FRAME="0" VALUE="50"/>
        <GLOBAL_VELOCITY FRAME="0" VALUE="1"/><VELOCITY_OVERTIME FRAME="0" VALUE="1"/>
        <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><SCALE_Y_OVERTIME FRAME="0" VALUE="1"/><ALPHA_OVERTIME FRAME="0" VALUE="1"/>
        <RED_OVERTIME FRAME="0" VALUE="10"/><RED_OVERTIME FRAME="1" VALUE="250"/>
        <GREEN_OVERTIME FRAME="0" VALUE="100"/><GREEN_OVERTIME FRAME="1" VALUE="200"/>
        <BLUE_OVERTIME FRAME="0" VALUE="250"/><BLUE_OVERTIME FRAME="1" VALUE="5"/>
        </PARTICLE>
        <PARTICLE NAME="lamp" SINGLE_PARTICLE="1" HANDLE_CENTERED="1">
        <SHAPE_INDEX>0</SHAPE_INDEX><LIFE FRAME="0" VALUE="400"/><BASE_SIZE_X FRAME="0" VALUE="32"/><BASE_SIZE_Y FRAME="0" VALUE="32"/>
        <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><SCALE_Y_OVERTIME FRAME="0" VALUE="1"/>
        <ALPHA_OVERTIME FRAME="0" VALUE="1"/><ALPHA_OVERTIME FRAME="1" VALUE="0.5"/>
        </PARTICLE>
        <PARTICLE NAME="flash" SINGLE_PARTICLE="1" ONE_SHOT="1">
        <SHAPE_INDEX>0</SHAPE_INDEX><LIFE FRAME="0" VALUE="300"/><BASE_SIZE_X FRAME="0" VALUE="32"/><BASE_SIZE_Y FRAME="0" VALUE="32"/>
        <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><SCALE_Y_OVERTIME FRAME="0" VALUE="1"/><ALPHA_OVERTIME FRAME="0" VALUE="1"/>
        </PARTICLE></EFFECT>)";
}

// Line particles that die at the far end, and others placed along the line
// by their age.
std::string Edge()
{
    // Also returns two effects. A runner at its base speed of 120 crosses the whole line of 150 in
    // 1.25 s, long before its life of 5 s is over, so it is the end of the line that removes it.
    // The wipers have no speed: their place follows from age over lifetime, so at 400 of 800 ms
    // one is halfway along the line of 90.
    return UnitEffect(R"(NAME="edge" TYPE="2" TRAVERSE_EDGE="1" END_BEHAVIOUR="0")", 150, 0)
           + R"(<PARTICLE NAME="runner"><SHAPE_INDEX>0</SHAPE_INDEX><AMOUNT FRAME="0" VALUE="16"/><LIFE FRAME="0" VALUE="5000"/>
        <BASE_SIZE_X FRAME="0" VALUE="6"/><BASE_SIZE_Y FRAME="0" VALUE="6"/><BASE_SPEED FRAME="0" VALUE="120"/>
        <VELOCITY_VARIATION FRAME="0" VALUE="60"/><GLOBAL_VELOCITY FRAME="0" VALUE="1"/><VELOCITY_OVERTIME FRAME="0" VALUE="1"/>
        <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><SCALE_Y_OVERTIME FRAME="0" VALUE="1"/><ALPHA_OVERTIME FRAME="0" VALUE="1"/>
        </PARTICLE></EFFECT>)"
           + UnitEffect(R"(NAME="sweep" TYPE="2" TRAVERSE_EDGE="1" DISTANCE_SET_BY_LIFE="1" HANDLE_CENTER="1")", 90, 0)
           + R"(<PARTICLE NAME="wiper" RELATIVE="1"><SHAPE_INDEX>0</SHAPE_INDEX><AMOUNT FRAME="0" VALUE="10"/><LIFE FRAME="0" VALUE="800"/>
        <BASE_SIZE_X FRAME="0" VALUE="6"/><BASE_SIZE_Y FRAME="0" VALUE="6"/>
        <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><SCALE_Y_OVERTIME FRAME="0" VALUE="1"/><ALPHA_OVERTIME FRAME="0" VALUE="1"/>
        </PARTICLE></EFFECT>)";
}

// One pinned run. The simulated time is updates / frequency, so 400 at 80 and 150 at 30 both cover
// 5 s. The live count is kept beside the digest because a failure there says at once that spawning
// or dying changed, which the digest alone cannot tell.
struct Case {
    const char* effect;
    float frequency;
    int updates;
    int live;        // particles alive at the end
    uint64_t digest; // of every particle after every update, and of the drawings
};

} // namespace

// Loads one library for all the cases, then gives each case a new manager, digest and random seed,
// so a result does not depend on the cases run before it.
TEST_F(ParticleTest, UpdatesKeepEveryValue)
{
    ASSERT_TRUE(LoadLibrary(std::string(kShapes) + Swarm() + Orbit() + Rail() + Ring() + Edge()));
    // "orbit" runs at two rates: the step size enters the motion, so the same effect gives a
    // different digest at 30 and at 80 updates per second.
    const Case cases[] = {
        {"swarm", 80, 400, 300, 0x52868f4404903eb1ull},
        {"orbit", 80, 400, 213, 0xe21870ae0ebd1d0full},
        {"orbit", 30, 150, 215, 0x4baad54e04d287b5ull},
        {"rail", 80, 400, 33, 0x1ab3dcee859673c1ull},
        {"fall", 80, 400, 38, 0x58829dafa7da6745ull},
        {"ring", 80, 400, 90, 0x04919b0e6afcbc1eull},
        {"edge", 80, 400, 12, 0xc6a9e585e8225004ull},
        {"sweep", 80, 400, 9, 0xc0005ee6cce39e17ull},
    };
    for (const Case& k : cases) {
        // The rate is set before the effect starts, so that the whole run uses it. TearDown puts
        // the default back after the last case.
        SetUpdateFrequency(k.frequency);
        // Replaces the fixture's seed. Without reseeding here, a case would go on from wherever
        // the previous one left the random sequence.
        Kite::SRand(7);
        Digest d;
        {
            // The pool size is part of what is pinned: "swarm" fills all 300 places, so another
            // size would change its count and digest. The manager is destroyed at the end of this
            // block, before the next case sets its rate and seed.
            RecordingManager manager(300, 1);
            manager.SetScreenSize(800, 600);
            Effect* effect = Start(k.effect, manager);
            ASSERT_NE(effect, nullptr);
            for (int i = 0; i < k.updates; ++i) {
                // The effect moves and the camera pans, as in a scene.
                effect->fX = static_cast<float>(i % 50) * 2.0f;
                // Both coordinates climb and jump back, x after 50 updates and y after 30, so the
                // same pair returns only after 150. At i = 50, for example, x is 0 again while y
                // is 20.
                effect->fY = static_cast<float>(i % 30);
                // The origin steps through -3 to 3 and starts over. Like the position, it is set
                // before Update so that the update already works with it.
                manager.SetOrigin(static_cast<float>(i % 7) - 3.0f, 0.0f, 1.0f);
                // The integer division gives 0, 1, 2 and so on, one step per 60 updates. The first
                // call, at i = 0, comes before there are particles and sets the reference; later
                // calls shift by 1 in x and by nothing in y, which stays at 1.
                if (i % 60 == 0)
                    manager.ShiftEffectParticles(static_cast<float>(i / 60), 1.0f, effect);
                manager.Update();
                // Adding the state after each update, not just at the end, also catches a
                // difference that has vanished again by the last update.
                AddManager(d, manager);
                // Draws on every fifth update, 80 times in a run of 400. A tween of 0.5 lies
                // halfway between two updates, so old and current values both shape the sprites.
                if (i % 5 == 0) {
                    // DrawSprite appends to the list, so without this the sprites of earlier
                    // drawings would be added to the digest again.
                    manager.drawn.clear();
                    manager.DrawParticles(0.5f, -1);
                    for (const DrawnSprite& s : manager.drawn)
                        AddDrawn(d, s);
                }
            }
            // The state of the random generator shows whether the number of random draws changed,
            // even where the extra draw left no trace in a particle.
            d.Add(static_cast<uint32_t>(Kite::GetRandState()));
            // Has to be checked inside the block, while the manager still exists.
            EXPECT_EQ(manager.Live(), k.live) << k.effect << " at " << k.frequency;
        }
        // On failure the message gives the new digest in hexadecimal, the form used in the table.
        // std::hex comes after the frequency and so affects only the digest.
        EXPECT_EQ(d.Value(), k.digest) << k.effect << " at " << k.frequency << ": 0x" << std::hex << d.Value();
    }
}
