/*
 * Calls each hook of a listener that overrides nothing, to pin down what a subclass inherits when
 * it leaves a hook out.
 */
#include "base/ValueStore.h"
#include "effects/EventListener.h"

#include <gtest/gtest.h>

namespace {

class Plain : public Kite::CEventListener {
public:
    Plain() : CEventListener(1000, nullptr) {}
};

TEST(EventListener, DefaultsAcceptEveryCall)
{
    // Held through the base type, as the delete at the end then relies on a virtual destructor.
    Kite::CEventListener* l = new Plain();
    EXPECT_EQ(l->mKind, 1000);
    EXPECT_EQ(l->mScene, nullptr);
    EXPECT_TRUE(l->mName.empty());
    EXPECT_EQ(l->fSkip, 0);
    l->Update(1);
    // The default draws must not touch the context, which is null here.
    l->Draw(nullptr);
    l->DrawUnderPanel(nullptr);
    l->DrawOverlay(nullptr);
    l->MouseMove(1, 2);
    l->MouseDown(1, 2, -1);
    l->MouseUp(1, 2, 1);
    l->MouseDrag(1, 2);
    l->KeyChar('a');
    l->KeyDown(270);
    l->KeyUp(270);
    l->Command("a", "b");
    l->FastForward();
    ValueStore store;
    // Both report success with nothing stored, so a listener without state cannot fail a save or
    // load.
    EXPECT_TRUE(l->Save(store));
    EXPECT_TRUE(l->Load(store));
    EXPECT_FALSE(l->IsPointBlocked(0, 0));
    EXPECT_FALSE(l->CanSkip());
    EXPECT_TRUE(l->IsUnsolved());
    EXPECT_FALSE(l->Reset());
    EXPECT_FALSE(l->Skip());
    EXPECT_TRUE(l->GetInstructions().empty());
    EXPECT_TRUE(l->ReservedFlag());
    EXPECT_TRUE(l->ReservedTextA().empty());
    EXPECT_TRUE(l->ReservedTextB().empty());
    EXPECT_EQ(l->GetPanelOffsetY(), 0);
    EXPECT_FALSE(l->IsInPanelArea(700));
    delete l;
}

} // namespace
