#pragma once
#include "effects/EventListener.h"
#include "effects/GameStory.h"
#include "game/ScreenEntry.h"
#include "game/ScreenSelect.h"
#include "game/ScriptItem.h"
#include "scene/CutScene.h"
#include "scene/OwnedPtr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct McfObject;

namespace Kite {

class GameApp;
class GameMenu;
class GamePuzzleHost;
class ItemNameIndex;

// One game in progress: the screen manager, the cut-scene, the global script
// items (inventory templates and items in play), the story flags, the items
// waiting to be spawned, the delay queue and the hint meter; it runs the
// command language for every other part of the game. It is also what its
// cut-scenes and object videos see of the screens (VideoScreens) and what
// the object effects that follow the story see of it (GameStory).
//
// Files by job: construction and items (Player.cpp, PlayerItems.cpp), the
// parser (CommandParser.cpp), the runner (CommandRunner.cpp), the delay
// queue (DelayedCommands.cpp), the executor (ExecuteCommand.cpp and one file
// per command family), game script loading (ScriptLoading.cpp).
class Player : public CEventListener, public VideoScreens, public GameStory {
public:
    Player(GameApp* app, GameMenu* menu);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // --- The frame and input ---------------------------------------------
    // The cut-scene, the play time, the hint meter, the delay queue and the
    // screen manager, in that order.
    void Update(float elapsed) override;
    // The screen manager (which draws an overlay cut-scene itself), or a
    // full-screen cut-scene in place of the screens.
    void Draw(DrawContext* dc) override;
    // To the cut-scene while there is one, else to the screen manager.
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void KeyDown(int key) override;
    // To the cut-scene while there is one, and to the screen manager.
    void KeyChar(int character) override;
    // To the screen manager only.
    void KeyUp(int key) override;
    void MouseDrag(int x, int y) override;
    // The screen manager's commands, then "updateplusitemsnow": the
    // inventory items' plus marks.
    void Command(const std::string& text, const std::string& argument) override;

    // Puts a new global list in place; the held item is put back first.
    void ReplaceItems(ScriptItemList items);

    // --- Script records and parsing -------------------------------------
    // Empties the list and appends one command per word of the text. False
    // only for a null text.
    static bool ParseCommands(const char* text, CommandList& list);
    static bool ParseCommands(std::string_view text, CommandList& list);

    // The first item of the screen's list (the global list without a
    // screen) whose name equals the name, case ignored.
    ScriptItem* FindItem(const std::string& name, ScreenEntry* screen);
    // The position of that very item, or of the first item of that name.
    int IndexOfItem(const ScriptItem* item, ScreenEntry* screen);
    int IndexOfItemName(const std::string& name, ScreenEntry* screen);

    // --- Running commands ------------------------------------------------
    // Runs a command list for an item (or none): conditions, ELSE, DELAY,
    // BREAK and the stop flag as the command language has them. False only
    // for an empty list.
    bool RunCommands(const SharedCommandList& list, ScriptItem* item, bool init);
    // For a list the caller keeps alive (a one-off list).
    bool RunCommands(const CommandList& list, ScriptItem* item, bool init);
    // The command SFX outside init mode: plays the sound (a leading '!'
    // loops it); false when it does not play. A name for which no sound
    // file exists is named in the log, unless quiet: the engine's own tries
    // (click and apply sounds) may well have none.
    bool PlaySfx(const std::string& argument, bool quiet = false);
    // One command. False only for failed conditions, QUIT, SHUTDOWN,
    // CLEANVIDEOS and a sound that does not play.
    bool ExecuteCommand(CommandCode code, const std::string& argument, McfObject* itemObject, McfObject* target,
                        ScriptItem* item, bool init);

    // The delay queue: counted down by the elapsed time (hundredths of a
    // second) while no modal dialog is open; due commands run.
    void UpdateDelayedCommands(float elapsed);
    // Runs up to 100 queued commands at once in init mode, then empties the
    // queue (the save calls it twice).
    void FlushDelayedCommands();
    // Commands waiting in the queue.
    int DelayedCommandCount() const;
    const DelayedCommand* DelayedCommandAt(int index) const;
    // Takes out every waiting command the test picks (safe while a pass
    // walks the queue: those are skipped and swept when it ends).
    void RemoveDelayedCommandsIf(const std::function<bool(const DelayedCommand&)>& test);
    void ClearDelayedCommands();

    // Commands and script calls of this game running now; while above 0 the
    // game must not be deleted or replaced.
    int CallDepth() const { return mCallDepth; }

    // Bounds on what scripts make the game do, so that it keeps answering
    // (quit included) whatever the data: the commands one call into the game
    // (and one frame) may run, and the commands the delay queue may hold.
    // Reaching either is logged once, naming the screen and the action.
    static constexpr int kWorkBudget = 100000;
    static constexpr size_t kMaxDelayedCommands = 1000;

    // --- Items ------------------------------------------------------------
    // False without a template of that name, and while the global list holds
    // as many items as a saved game can (kMaxSavedCount).
    bool SpawnItem(const std::string& name);
    // Spawns the waiting items; each name is looked up in constant time, so
    // a long list takes time in proportion to its length.
    void ProcessSpawnLater();

    // --- Story flags ------------------------------------------------------
    bool IsFlagSet(const std::string& flag) const override;
    // CLEAR of the command language.
    void ClearFlag(const std::string& flag) override;
    // The named action of the global item of that name, in init mode.
    void RunGlobalAction(const std::string& item, const std::string& action) override;

    // --- The screens as cut-scenes see them (PlayerCutScenes.cpp) ---------
    McfFile* ActiveScene() override;
    bool IsScreenScene(const McfFile* scene) override;
    bool HasInitItem(const McfFile* scene) override;
    void RunInitAction(const McfFile* scene, const std::string& action, bool globalFallback) override;
    void VideoEnded(bool fullScreen) override;

    // --- The saved game ---------------------------------------------------
    // Writes the game into a profile store: its own keys, the screen
    // manager's, then the scripts' "save" (with the store selected for
    // them). Leaves an inventory close-up and runs the delay queue first, so
    // the saved game holds neither. Always true.
    bool Save(ValueStore& store) override;
    // Reads a game written by Save; false when the store holds none.
    bool Load(ValueStore& store) override;

    // --- Game script loading ----------------------------------------------
    void NewSession(bool loadAll, bool bonus);
    int LoadNextScript();
    bool LoadScript(const std::string& name, int screenIndex);
    void BindScreenItems(int screenIndex);
    void BindCommandTargets(CommandList& list, int screenIndex);

    // The item list of a screen, or the global list for -1; null for an
    // index that names no screen.
    ScriptItemList* ItemList(int screenIndex);

    std::string mScriptFolder = "scripts";
    float fHint = 1;
    std::unique_ptr<ScreenSelect> mScreenSelect;
    OwnedPtr<CutScene> mIntro;              // the cut-scene playing over or instead of the screens
    bool bNavRunning = false;               // a NAV is being carried out
    int32_t mUsedHints = 0, mUsedSkips = 0;
    bool bSparkles = true;
    float fShowHelp = 1;
    int32_t mSpawnX = 0, mSpawnY = 0;       // where the next spawned item flies in from
    std::vector<std::string> mScriptNames;
    int32_t mNextScript = 0;
    bool bLoadingScript = false;            // LoadNextScript is loading one
    ScriptItemList mItems;                  // the global items
    std::vector<std::string> mSpawnLater;   // names waiting to be spawned
    std::vector<std::string> mStoryFlags;   // compared exactly
    std::vector<DelayedCommand> mDelayedCommands;
    GameApp* mApp = nullptr;
    GameMenu* mMainMenu = nullptr;
    bool bBonusChapter = false;             // started with "playgamece"
    // What the puzzles of this game's screens may ask of it.
    std::unique_ptr<GamePuzzleHost> mPuzzleHost;

private:
    friend class PlayerCall;
    bool RunList(const CommandList& list, ScriptItem* item, bool init);
    void QueueDelayed(const ScriptCommand& command, const std::string& delay, ScriptItem* item);
    void SweepDelayedCommands();
    ScriptItem* DelayedItem(const DelayedCommand& entry);
    // Takes the amount from the work budget; false (and once a log line)
    // when it is spent: the command is not run.
    bool SpendWork(int amount, const ScriptItem* item);
    bool WorkSpent() const { return mWorkLeft < 0; }
    void RenewWork() { mWorkLeft = kWorkBudget; }
    // Names a limit that scripts reached in the log: the item's screen and
    // the action running.
    void LogRunLimit(const ScriptItem* item, const std::string& reason);
    std::string RunningActionText(const ScriptItem* item) const;
    bool IsListedItem(const ScriptItem* item);
    // The screen a command of the item acts on: the item's screen, or the
    // active screen for a global item and for none; null without screens.
    ScreenEntry* CommandScreen(const ScriptItem* item);
    bool RunNamedAction(ScriptItem& item, const std::string& name, bool init);
    // SpawnItem with its global lookups through the index (none: FindItem).
    bool SpawnItem(const std::string& name, ItemNameIndex* globals);
    void ReadItemFile(const std::string& name, int screenIndex, bool initOnly);

    // The saved game (PlayerSave.cpp).
    void SetStoryFlag(const std::string& flag, bool set);
    // The object a saved item names, or null (logged with the store's file).
    McfObject* SavedObject(const ValueStore& store, int objectIndex, int screenIndex);
    void StopVideosForSave();
    void LeaveInventoryCloseUp();

    // Command families.
    bool ExecuteWord(const std::string& argument, McfObject* itemObject);
    bool ExecuteCondition(CommandCode code, const std::string& argument, McfObject* itemObject, McfObject* target,
                          ScriptItem* item);
    bool ExecuteItemCommand(CommandCode code, const std::string& argument, McfObject* itemObject,
                            McfObject* target, ScriptItem* item, bool init);
    bool ExecuteObjectCommand(CommandCode code, const std::string& argument, McfObject* itemObject,
                              McfObject* target, ScriptItem* item, bool init);
    bool ExecuteScreenCommand(CommandCode code, const std::string& argument, McfObject* itemObject,
                              ScriptItem* item, bool init);
    void ExecuteAnimation(CommandCode code, const std::string& argument, McfObject* itemObject, McfObject* target,
                          ScriptItem* item);
    void ExecuteCutScene(CommandCode code, const std::string& argument);
    // The screen whose scene that is, or null.
    ScreenEntry* ScreenOfScene(const McfFile* scene);
    void ExecuteVideoStep(CommandCode code, McfObject& videoObject);
    void ExecuteAction(const std::string& argument, ScriptItem* item, bool init);
    void ExecuteDeleteAction(const std::string& argument, ScriptItem* item);
    void ExecuteHint(const std::string& argument, McfObject* target);
    void ExecuteFx(const std::string& argument, McfObject* itemObject, ScriptItem* item);
    void ExecuteCmd(const std::string& argument, McfObject* itemObject, ScriptItem* item);
    void ExecutePuzzle(const std::string& argument, ScriptItem* item);

    // Raised whenever the global list is replaced or emptied, for the name
    // indexes made of it.
    uint64_t mItemsVersion = 0;
    int mCallDepth = 0;
    int mWorkLeft = kWorkBudget;            // below 0 once spent (and logged)
    // The name of the innermost ACTION running (it lives as long as the
    // action runs); null when none runs.
    const std::string* mRunningAction = nullptr;
    // The item of the outermost command list running, for the log of
    // commands that scripts run without an item.
    std::string mRunItem;
    int mRunScreen = -1;
    int mActionDepth = 0;
    int mRunDepth = 0;
    int mDelayWalkDepth = 0;
};

} // namespace Kite
