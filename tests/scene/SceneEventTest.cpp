/*
 * Checks how a scene's events find their script code and what SendEvent answers. An event goes to
 * a function in the Lua table "class_" plus the scene name, with "_" and the object's name added
 * for an object event. Where that function is missing, an action from the scene file is used: an
 * object's action is compiled into the class table once, a scene's comes from the init block.
 * Several tests wrap the Lua function CheckGlobal, through which handlers are looked up, after or
 * while the scene is loaded, to count lookups or to delete the scene in the middle of one.
 */
#include "SceneFixture.h"

namespace {

// Counts how often the engine asks for handlers.
const char* kCountingCheck = R"(
asked = 0
local check = CheckGlobal
function CheckGlobal(c, h) asked = asked + 1 return check(c, h) end
)";

TEST_F(SceneTest, EventsReachScriptHandlersOfTheSceneClass)
{
    dir.Write("data/lua/hall.lua", R"(
        class_hall = {}
        log = ''
        function class_hall._init() log = log .. 'init ' end
        function class_hall._init_door() log = log .. 'door:' .. this .. ' ' end
        function class_hall._postinit() log = log .. 'post ' .. scene end
        function class_hall._hello() return 1 end
    )");
    WriteScene("hall", Obj(R"(name="wall")") + Obj(R"(name="door")"));
    auto scene = Load("hall");
    // The order is fixed: the scene's "_init", then the objects' own, then "_postinit". In a
    // handler "this" is the object's index from 0, so door, written second, logs 1; wall has no
    // handler and logs nothing.
    EXPECT_EQ(GlobalText("log"), "init door:1 post hall");
    EXPECT_TRUE(scene->SendEvent("_hello"));
    EXPECT_FALSE(scene->SendEvent("_hint"));
}

TEST_F(SceneTest, SceneEventsFallBackToTheInitBlockEveryTime)
{
    WriteScene("fb", Obj(R"(name="a")"), R"(<init><action name="_hint" script="hints = (hints or 0) + 1"/></init>)");
    auto scene = Load("fb");
    EXPECT_TRUE(scene->SendEvent("_hint"));
    EXPECT_TRUE(scene->SendEvent("_hint"));
    EXPECT_EQ(GetLuaNumber("hints"), 2);
    // With the third argument true the init block is not tried, and as there is no script handler
    // the answer is false.
    EXPECT_FALSE(scene->SendEvent("_hint", nullptr, true));
}

TEST_F(SceneTest, ObjectActionsCompileOnceIntoHandlers)
{
    WriteScene("room", Obj(R"(name="door")", R"(<script><action name="_mousedown" script="clicks = (clicks or 0) + 1"/></script>)"));
    auto scene = Load("room");
    // Installed after loading, so the lookups made while the scene was loaded are not counted.
    ASSERT_TRUE(RunLuaString(kCountingCheck));
    McfObject* door = scene->FindObject("door");
    EXPECT_TRUE(scene->SendEvent("_mousedown", door));
    EXPECT_EQ(GetLuaNumber("clicks"), 1);
    EXPECT_EQ(GetLuaNumber("asked"), 2); // missing, then found after compiling
    EXPECT_TRUE(scene->SendEvent("_mousedown", door));
    EXPECT_EQ(GetLuaNumber("clicks"), 2);
    EXPECT_EQ(GetLuaNumber("asked"), 3);
    // The scene has no script file of its own, yet the compiled action now sits in class_room
    // under the event name plus the object name, where the next lookup finds it.
    ASSERT_TRUE(RunLuaString("isfn = type(class_room._mousedown_door) == 'function' and 1 or 0"));
    EXPECT_EQ(GetLuaNumber("isfn"), 1);
}

TEST_F(SceneTest, ObjectsWithoutHandlersAreNotAskedAgainForCachedSlots)
{
    WriteScene("quiet", Obj(R"(name="a")"));
    auto scene = Load("quiet");
    ASSERT_TRUE(RunLuaString(kCountingCheck));
    McfObject* a = scene->GetObject(0);
    scene->Update(1);
    // The value 2 records that the object was asked and has no handler. That saves its lookup in
    // the second Update, so the count grows by one, not two.
    EXPECT_EQ(a->mHandlerCache[kSlotUpdate], 2);
    EXPECT_EQ(GetLuaNumber("asked"), 2); // the scene's and the object's "_update"
    scene->Update(1);
    EXPECT_EQ(GetLuaNumber("asked"), 3); // only the scene's
}

TEST_F(SceneTest, NamesNeverBecomeScriptSource)
{
    // Object names with quotes, dots and line ends stay names.
    WriteScene("evil", Obj(R"(name="x'); injected = 1; --")",
                           R"(<script><action name="_mousedown" script="ran = 1"/></script>)") +
                           Obj(R"(name="a.b&#10;injected=2")", R"(<script><action name="_mousedown" script="ran2 = 1"/></script>)"));
    auto scene = Load("evil");
    EXPECT_TRUE(scene->SendEvent("_mousedown", scene->GetObject(0)));
    EXPECT_TRUE(scene->SendEvent("_mousedown", scene->GetObject(1)));
    // Pasted into script source, the quote in the first name and the line end in the second would
    // each have started a statement that sets this global.
    EXPECT_EQ(GlobalText("injected"), "<nil>");
    EXPECT_EQ(GetLuaNumber("ran"), 1);
    EXPECT_EQ(GetLuaNumber("ran2"), 1);
    // Two keys for two actions: each odd name was used whole, as part of one plain key.
    ASSERT_TRUE(RunLuaString("n = 0 for k in pairs(class_evil) do n = n + 1 end"));
    EXPECT_EQ(GetLuaNumber("n"), 2);
}

TEST_F(SceneTest, ActionsThatDoNotCompileAnswerFalseAndFailingHandlersCountAsDone)
{
    // The second literal needs the x delimiter because its text contains a bracket followed by a
    // quote, which would end a plain raw string.
    WriteScene("bad", Obj(R"(name="a")", R"(<script><action name="_mousedown" script="this is not lua"/>)"
                                         R"x(<action name="_mouseup" script="error('x')"/></script>)x"));
    auto scene = Load("bad");
    McfObject* a = scene->GetObject(0);
    EXPECT_FALSE(scene->SendEvent("_mousedown", a));
    EXPECT_TRUE(scene->SendEvent("_mouseup", a));
}

TEST_F(SceneTest, AClassThatIsNotATableIsLeftAlone)
{
    dir.Write("data/lua/odd.lua", "class_odd = 5");
    WriteScene("odd", Obj(R"(name="a")", R"(<script><action name="_go" script="x = 1"/></script>)"));
    auto scene = Load("odd");
    // The number in class_odd cannot hold a compiled handler, so the action does not run, and the
    // script's value must not be replaced by a new table.
    EXPECT_FALSE(scene->SendEvent("_go", scene->GetObject(0)));
    EXPECT_EQ(GetLuaNumber("class_odd"), 5);
}

// The scene that "dropscene" deletes, as a script may delete what called it.
std::unique_ptr<Kite::McfFile> gDroppable;
// Lua calls it through a plain function pointer that can carry no data, which is why the scene
// hangs in a variable at file level.
int DropScene(lua_State*)
{
    gDroppable.reset();
    return 0;
}

// A handler, a compiled scene-file action or the handler lookup itself may
// delete the scene whose event runs: nothing of the scene or of its objects
// is touched afterwards (the sanitizer build catches any touch).
TEST_F(SceneTest, AnEventMayDeleteItsOwnScene)
{
    struct Case {
        const char* event;
        const char* object; // null for a scene event
        bool handled;
    } cases[] = {
        {"_tap", "door", true},    // the script handler of the object
        {"_press", "door", true},  // the scene file's action, compiled on the spot
        {"_lookup", "door", false}, // the lookup deletes it and finds nothing
        {"_lookup", nullptr, false},
    };
    dir.Write("data/lua/drop.lua", R"(
        class_drop = {}
        function class_drop._tap_door() dropscene() end
        local check = CheckGlobal
        function CheckGlobal(c, h)
            if h == '_lookup' or h == '_lookup_door' then dropscene() return 0 end
            return check(c, h)
        end
    )");
    WriteScene("drop",
               Obj(R"(name="door")", R"x(<script><action name="_press" script="dropscene()"/>)x"
                                     R"(<action name="_lookup" script="x = 1"/></script>)"),
               R"(<init><action name="_lookup" script="x = 1"/></init>)");
    // Creates the script state, which has to exist before the function is registered; Load then
    // keeps using this app.
    StartApp();
    lua_register(gLuaState, "dropscene", DropScene);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + (c.object ? " to an object" : " to the scene"));
        gDroppable = Load("drop");
        // After the event this pointer may only be compared, never followed, as the scene it names
        // is gone.
        Kite::McfFile* scene = gDroppable.get();
        McfObject* object = c.object ? scene->FindObject(c.object) : nullptr;
        EXPECT_EQ(scene->SendEvent(c.event, object), c.handled);
        EXPECT_EQ(gDroppable, nullptr);
        EXPECT_FALSE(Kite::IsLiveScene(scene));
        // Both "_lookup" actions set x to 1, so 0 means that neither ran once the lookup had
        // deleted the scene.
        EXPECT_EQ(GetLuaNumber("x"), 0) << "no fallback of a deleted scene runs";
    }
}

TEST_F(SceneTest, MouseEventsGoToTheSceneAndTheObjectUnderThePoint)
{
    dir.Write("data/lua/m.lua", R"(
        class_m = {}
        log = ''
        function class_m._mousedown() log = log .. 'down ' end
        function class_m._mousedown_top() log = log .. 'top ' end
        function class_m._mousedown_bottom() log = log .. 'bottom ' end
        function class_m._mousemove() log = log .. 'move ' end
        function class_m._mouseup() log = log .. 'up ' setobject(0, {}) end
        function class_m._mouseup_top() log = log .. 'topup ' end
    )");
    WriteScene("m", Obj(R"(name="bottom" x="50" y="50")", "", R"(<frame x="0" y="0" w="100" h="100"/>)") +
                        Obj(R"(name="top" x="20" y="20")", "", R"(<frame x="0" y="0" w="10" h="10"/>)"));
    auto scene = Load("m");
    scene->bRectHitTest = true;
    scene->fOffsetX = 100;
    // The offset of 100 is taken off first: 120, 20 becomes 20, 20, where top lies over bottom and
    // wins, and 180, 80 becomes 80, 80, where only bottom is. At 500, 500 there is no object, so
    // only the scene's handler logs.
    scene->MouseDown(120, 20);
    scene->MouseDown(180, 80);
    scene->MouseMove(0, 0);
    scene->MouseDown(500, 500);
    EXPECT_EQ(GlobalText("log"), "down top down bottom move down ");
    ASSERT_TRUE(RunLuaString("log = ''"));
    // The scene's own handler runs first and calls setobject, and the object under the point must
    // still get its event afterwards.
    scene->MouseUp(120, 20);
    EXPECT_EQ(GlobalText("log"), "up topup ");
}

} // namespace
