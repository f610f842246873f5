/*
 * Loads small effect libraries from XML text and checks which effects and emitters can then be
 * found by path, and with which values. Paths join folder, effect, emitter and sub-effect names
 * with slashes. The library holds the prototypes; the last two tests also make instances from them
 * and check that children and sub-effects are copied and not shared. Loads add up within one
 * library, so tests that need a fresh start call ClearAll between them.
 */
#include "ParticleTestSupport.h"

using namespace Pfx;

TEST_F(ParticleTest, FoldersHideLooseEffects)
{
    // The loose effect stands first in the text and is still left out, so position in the file
    // does not decide; a folder with effects does.
    ASSERT_TRUE(LoadLibrary(R"(<EFFECT NAME="loose"/><FOLDER NAME="fx"><EFFECT NAME="a"/><EFFECT NAME="b"/></FOLDER>)"));
    EXPECT_NE(library.GetEffect("fx/a"), nullptr);
    EXPECT_NE(library.GetEffect("fx/b"), nullptr);
    EXPECT_EQ(library.GetEffect("loose"), nullptr);
    EXPECT_EQ(library.GetEffect("a"), nullptr);    // not by its name alone
    EXPECT_EQ(library.GetEffect("FX/A"), nullptr); // exact match only
}

TEST_F(ParticleTest, LooseEffectsAreReadWithoutFolderEffects)
{
    // A folder without effects does not count, so the top level is searched after all.
    ASSERT_TRUE(LoadLibrary(R"(<FOLDER NAME="empty"/><EFFECT NAME="loose"/>)"));
    EXPECT_NE(library.GetEffect("loose"), nullptr);
}

TEST_F(ParticleTest, TheFolderWalkStopsAtAFolderWithoutEffects)
{
    // An empty folder ends the walk only once a folder with effects has been read. In the first
    // case folder 2 cuts off 3/c; in the second the empty folder 1 is passed over and both later
    // folders are read.
    struct Case { const char* body; std::vector<const char*> found, missing; } cases[] = {
        {R"(<FOLDER NAME="1"><EFFECT NAME="a"/></FOLDER><FOLDER NAME="2"/><FOLDER NAME="3"><EFFECT NAME="c"/></FOLDER>)",
         {"1/a"}, {"3/c"}},
        {R"(<FOLDER NAME="1"/><FOLDER NAME="2"><EFFECT NAME="b"/></FOLDER><FOLDER NAME="3"><EFFECT NAME="c"/></FOLDER>)",
         {"2/b", "3/c"}, {}},
    };
    for (const auto& k : cases) {
        // Loading adds to what is there, so without this a case would also find the effects of the
        // one before.
        library.ClearAll();
        ASSERT_TRUE(LoadLibrary(k.body));
        for (const char* path : k.found)
            EXPECT_NE(library.GetEffect(path), nullptr) << path;
        for (const char* path : k.missing)
            EXPECT_EQ(library.GetEffect(path), nullptr) << path;
    }
}

TEST_F(ParticleTest, BadFilesAreRejected)
{
    EXPECT_FALSE(library.Load("data/particles/missing.xml"));
    // In order: an empty file, an unclosed root, a wrong root element, bytes that are not XML, and
    // an effect whose tag is not closed. The escape \x02 ends before the g, which is not a hex
    // digit.
    for (const char* text : {"", "<EFFECTS>", "<OTHER/>", "\x01\x02garbage", "<EFFECTS><EFFECT NAME=\"x\"></EFFECTS>"}) {
        dir.Write("data/particles/bad.xml", text);
        EXPECT_FALSE(library.Load("data/particles/bad.xml")) << text;
    }
    // The last text names an effect before it breaks, and even that one must not be left in the
    // library.
    EXPECT_EQ(library.EffectCount(), 0u);
}

TEST_F(ParticleTest, AttributesReadWithDefaultsAndRanges)
{
    // The effect "plain" shows the defaults for missing attributes. The effect "odd" mixes values
    // out of range, different spellings of booleans and a number with a leading space.
    ASSERT_TRUE(LoadLibrary(std::string(kOneShape) + R"(
        <EFFECT NAME="plain"/>
        <EFFECT NAME="odd" TYPE="7" END_BEHAVIOUR="3" EMISSION_TYPE="-1" ELLIPSE_ARC="90" UNIFORM="yes" HANDLE_CENTER="True"
                TRAVERSE_EDGE="off" EFFECT_LENGTH=" 1000">
          <ANIMATION_PROPERTIES FRAMES="8" LOOPED="1"/>
          <PARTICLE NAME="p1" LAYER="12" BLENDMODE="4" ANIMATION_DIRECTION="0" ANGLE_TYPE="5" LOCK_ANGLE="0">
            <SHAPE_INDEX>0</SHAPE_INDEX><LOCKED_ANGLE VALUE="1"/><ALPHA_REPEAT VALUE="3"/>
          </PARTICLE>
          <PARTICLE NAME="p2" LAYER="9" BLENDMODE="1" ANIMATION_DIRECTION="-1"><SHAPE_INDEX>5</SHAPE_INDEX></PARTICLE>
          <PARTICLE NAME="p3"/>
        </EFFECT>)"));
    Effect* plain = library.GetEffect("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->fEllipseArc, 0.0f);
    // Both arc starts equal 90 minus half the arc: 90 - 0 here, and 90 - 45 = 45 for the arc of 90
    // below.
    EXPECT_EQ(plain->mArcStart, 90);
    // These defaults belong to a missing ANIMATION_PROPERTIES element; once the element is
    // present, a missing ZOOM reads as 0 instead.
    EXPECT_EQ(plain->fAnimZoom, 1.0f);
    EXPECT_EQ(plain->mAnimFrames, 32);
    ASSERT_EQ(plain->Curve(EffectCurve::Stretch).Nodes().size(), 1u); // default stretch key
    EXPECT_EQ(plain->Curve(EffectCurve::Stretch).Nodes()[0].value, 1.0f);

    Effect* odd = library.GetEffect("odd");
    ASSERT_NE(odd, nullptr);
    // Types 7, 3 and -1 are out of range and become 0, not the nearest allowed value.
    EXPECT_EQ(odd->mType, 0);
    EXPECT_EQ(odd->mEndBehaviour, 0);
    EXPECT_EQ(odd->mEmissionType, 0);
    EXPECT_EQ(odd->mArcStart, 45);
    EXPECT_TRUE(odd->bUniform);
    EXPECT_TRUE(odd->bHandleCenter);
    EXPECT_FALSE(odd->bTraverseEdge);
    EXPECT_EQ(odd->mEffectLength, 1000);
    EXPECT_EQ(odd->fAnimZoom, 0.0f); // element present without ZOOM
    // The single LOOPED attribute sets both flags.
    EXPECT_TRUE(odd->bLooped && odd->bLooped2);

    Emitter* p1 = library.GetEmitter("odd/p1");
    Emitter* p2 = library.GetEmitter("odd/p2");
    Emitter* p3 = library.GetEmitter("odd/p3");
    ASSERT_TRUE(p1 && p2 && p3);
    // Layer 12 falls back to 0 while 9 is kept, so an excessive layer is reset and not cut to the
    // highest one.
    EXPECT_EQ(p1->mLayer, 0);
    EXPECT_EQ(p2->mLayer, 9);
    // Blend mode 4 switches additive drawing on, mode 1 leaves it off.
    EXPECT_EQ(p1->mAdditive, 1);
    EXPECT_EQ(p2->mAdditive, 0);
    // Both a direction of 0 and a missing one become 1, so playback has a direction in either
    // case.
    EXPECT_EQ(p1->mAnimationDirection, 1);
    EXPECT_EQ(p3->mAnimationDirection, 1);
    EXPECT_EQ(p2->mAnimationDirection, -1);
    EXPECT_EQ(p1->mAngleType, 0);
    EXPECT_TRUE(p1->bLockAngle); // the child overrides the attribute
    EXPECT_EQ(p1->mAlphaRepeat, 3);
    ASSERT_NE(p1->mSprite, nullptr);
    EXPECT_EQ(p1->mSprite->GetName(), "dot.png");
    EXPECT_EQ(p1->fImageHalfWidth, 16.0f);
    // An unknown shape index leaves the sprite null and does not make the load fail, so a null
    // sprite is a valid state of a loaded emitter.
    EXPECT_EQ(p2->mSprite, nullptr); // no shape with index 5
    EXPECT_EQ(p3->mSprite, nullptr);
}

TEST_F(ParticleTest, KeysAndSubEffectsAreRead)
{
    ASSERT_TRUE(LoadLibrary(R"(<FOLDER NAME="f"><EFFECT NAME="e">
          <AMOUNT FRAME="0" VALUE="nan"/><AMOUNT FRAME="inf" VALUE="2"/>
          <ALPHA FRAME="0" VALUE="1"><CURVE LEFT_CURVE_POINT_Y="5"/><CURVE LEFT_CURVE_POINT_Y="0.5" RIGHT_CURVE_POINT_Y="0.25"/></ALPHA>
          <PARTICLE NAME="p">
            <RED_OVERTIME FRAME="0" VALUE="10"><CURVE LEFT_CURVE_POINT_Y="3"/></RED_OVERTIME>
            <EFFECT NAME="sub1"><PARTICLE NAME="q"/></EFFECT><EFFECT NAME="sub2"/>
          </PARTICLE></EFFECT></FOLDER>)"));
    Effect* e = library.GetEffect("f/e");
    ASSERT_NE(e, nullptr);
    const auto& amount = e->Curve(EffectCurve::Amount).Nodes();
    // Keys with bad numbers are kept, not dropped: the infinite frame turns into 0, which leaves
    // two keys on frame 0.
    ASSERT_EQ(amount.size(), 2u);
    EXPECT_EQ(amount[0].value, 0.0f); // non-finite numbers read as 0
    EXPECT_EQ(amount[1].frame, 0.0f);
    const auto& alpha = e->Curve(EffectCurve::Alpha).Nodes();
    ASSERT_EQ(alpha.size(), 1u);
    EXPECT_TRUE(alpha[0].curved);
    EXPECT_EQ(alpha[0].leftCurveY, 0.5f); // the last CURVE wins
    EXPECT_EQ(alpha[0].rightCurveY, 0.25f);

    Emitter* p = library.GetEmitter("f/e/p");
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Curve(EmitterCurve::RedOvertime).Nodes()[0].curved); // colour keys ignore CURVE
    // Only the first EFFECT inside a PARTICLE is read, so sub2 appears neither here nor under a
    // path.
    ASSERT_EQ(p->mSubEffects.size(), 1u);
    // The path leads to the very object the emitter holds, not to a copy.
    EXPECT_EQ(library.GetEffect("f/e/p/sub1"), p->mSubEffects[0]);
    EXPECT_NE(library.GetEmitter("f/e/p/sub1/q"), nullptr);
    EXPECT_EQ(library.GetEffect("f/e/p/sub2"), nullptr);
}

TEST_F(ParticleTest, ASecondLoadAddsAndReplaces)
{
    ASSERT_TRUE(LoadLibrary(R"(<EFFECT NAME="a"><PARTICLE NAME="old"/></EFFECT><EFFECT NAME="b"/>)"));
    // Kept across the second load to show that an effect the new file does not mention stays the
    // same object.
    Effect* b = library.GetEffect("b");
    ASSERT_TRUE(LoadLibrary(R"(<EFFECT NAME="a" TYPE="1"><PARTICLE NAME="new"/></EFFECT><EFFECT NAME="c"/>)"));
    ASSERT_NE(library.GetEffect("a"), nullptr);
    EXPECT_EQ(library.GetEffect("a")->mType, 1);
    EXPECT_EQ(library.GetEffect("b"), b);
    EXPECT_NE(library.GetEffect("c"), nullptr);
    EXPECT_EQ(library.GetEmitter("a/old"), nullptr); // went with the replaced effect
    EXPECT_NE(library.GetEmitter("a/new"), nullptr);
    library.ClearAll();
    EXPECT_EQ(library.GetEffect("b"), nullptr);
    EXPECT_TRUE(library.GetFilename().empty());
}

TEST_F(ParticleTest, DuplicateEmitterNamesKeepBothEmittersAlive)
{
    // Two emitters with one path: the later one is found, the earlier one
    // still belongs to its effect and is copied into instances safely.
    ASSERT_TRUE(LoadLibrary(std::string(kOneShape) + R"(<EFFECT NAME="twin">
        <AMOUNT FRAME="0" VALUE="1"/><LIFE FRAME="0" VALUE="1"/><SIZEX FRAME="0" VALUE="1"/><SIZEY FRAME="0" VALUE="1"/>
        <ALPHA FRAME="0" VALUE="1"/>
        <PARTICLE NAME="same"><SHAPE_INDEX>0</SHAPE_INDEX><AMOUNT FRAME="0" VALUE="30"/><LIFE FRAME="0" VALUE="500"/>
          <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><ALPHA_OVERTIME FRAME="0" VALUE="1"/><EFFECT NAME="s"/></PARTICLE>
        <PARTICLE NAME="same"><SHAPE_INDEX>0</SHAPE_INDEX><AMOUNT FRAME="0" VALUE="60"/><LIFE FRAME="0" VALUE="500"/>
          <SCALE_X_OVERTIME FRAME="0" VALUE="1"/><ALPHA_OVERTIME FRAME="0" VALUE="1"/></PARTICLE>
      </EFFECT>)"));
    Effect* proto = library.GetEffect("twin");
    ASSERT_NE(proto, nullptr);
    ASSERT_EQ(proto->ChildCount(), 2);
    // Children keep the order of the file, so the sibling after the first is the later "same".
    Emitter* second = static_cast<Emitter*>(proto->FirstChild()->NextSibling());
    EXPECT_EQ(library.GetEmitter("twin/same"), second);
    // Only the first emitter has this sub-effect, so it stays reachable although the path of its
    // emitter now leads to the second.
    EXPECT_NE(library.GetEffect("twin/same/s"), nullptr);

    RecordingManager manager;
    Effect* effect = Start("twin", manager);
    for (int i = 0; i < 10; ++i)
        manager.Update();
    ASSERT_EQ(effect->ChildCount(), 2);
    auto* e1 = static_cast<Emitter*>(effect->FirstChild());
    auto* e2 = static_cast<Emitter*>(e1->NextSibling());
    // 30 particles per second at 30 updates per second is one per update, so ten updates give 10,
    // and 60 per second gives 20. The run lasts about 333 ms, less than the life of 500 ms, so
    // none has died yet.
    EXPECT_EQ(e1->ChildCount(), 10);
    EXPECT_EQ(e2->ChildCount(), 20);
    EXPECT_EQ(e1->mSubEffects.size(), 1u);
}

TEST_F(ParticleTest, AnInstanceCopiesEmittersAndSubEffectTemplates)
{
    ASSERT_TRUE(LoadLibrary(R"(<EFFECT NAME="e">
        <PARTICLE NAME="a"><EFFECT NAME="sa"><PARTICLE NAME="x"/></EFFECT></PARTICLE>
        <PARTICLE NAME="b"><EFFECT NAME="sb"/></PARTICLE></EFFECT>)"));
    Effect* proto = library.GetEffect("e");
    RecordingManager manager;
    // The manager is declared before the copy, so it is destroyed after it and the pointer passed
    // here stays valid.
    Effect copy(*proto, &manager);
    ASSERT_EQ(copy.ChildCount(), 2);
    auto* a = static_cast<Emitter*>(copy.FirstChild());
    auto* b = static_cast<Emitter*>(a->NextSibling());
    auto* protoA = static_cast<Emitter*>(proto->FirstChild());
    EXPECT_NE(a, protoA);
    // Both links must lead to the new effect; one left on the prototype would tie the instance to
    // the library's object.
    EXPECT_EQ(a->mParentEffect, &copy);
    EXPECT_EQ(a->GetParent(), &copy);
    ASSERT_EQ(a->mSubEffects.size(), 1u);
    ASSERT_EQ(b->mSubEffects.size(), 1u);
    EXPECT_NE(a->mSubEffects[0], protoA->mSubEffects[0]);
    // A copied sub-effect keeps the path of its prototype.
    EXPECT_EQ(a->mSubEffects[0]->mPath, "e/a/sa");
    EXPECT_EQ(a->mSubEffects[0]->ChildCount(), 1);
    copy.Destroy(true);
}
