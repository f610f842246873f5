/*
 * Routes each script command to the handler for its group, after charging one unit of work for it.
 * Handlers that return a bool pass their answer on; for those that return nothing, and for codes
 * without an effect, the answer is true. Handlers may come back through here, as ADD does for its
 * dialog, and each such nested command is charged separately.
 */
#include "game/Player.h"

#include "game/PlayerCall.h"

namespace Kite {

bool Player::ExecuteCommand(CommandCode code, const std::string& argument, McfObject* itemObject, McfObject* target,
                            ScriptItem* item, bool init)
{
    PlayerCall call(*this);
    // Once the work is used up, the command is dropped and answers true. That holds for conditions
    // too, which are then not evaluated.
    if (!SpendWork(1, item))
        return true;
    switch (code) {
    case Cmd::Word:
        return ExecuteWord(argument, itemObject);

    case Cmd::IfVisible: case Cmd::IfActive: case Cmd::IfRnd: case Cmd::IfHave: case Cmd::IfNotHave:
    case Cmd::IfHidden: case Cmd::IfUsed: case Cmd::IfCount: case Cmd::IfSet: case Cmd::IfClear:
    case Cmd::IfDisabled: case Cmd::IfEnabled: case Cmd::IfScene: case Cmd::IfSurvey:
        return ExecuteCondition(code, argument, itemObject, target, item);

    // A code listed here needs its own case in the handler, whose default answers false.
    // CLEANVIDEOS relies on that default.
    case Cmd::Set: case Cmd::Clear: case Cmd::Use: case Cmd::Group: case Cmd::Alias: case Cmd::Add:
    case Cmd::Remove: case Cmd::Dialog: case Cmd::Tip: case Cmd::Freeze: case Cmd::Cursor: case Cmd::CursorX:
    case Cmd::CursorY: case Cmd::CursorAng: case Cmd::Quit: case Cmd::Shutdown: case Cmd::CleanVideos:
        return ExecuteItemCommand(code, argument, itemObject, target, item, init);

    // In this group an unhandled code would silently do nothing and answer true.
    case Cmd::Apply: case Cmd::Hide: case Cmd::HideNow: case Cmd::Show: case Cmd::ShowNow: case Cmd::Invisible:
    case Cmd::Disable: case Cmd::Enable: case Cmd::ForceCenter: case Cmd::Blink: case Cmd::Stars:
    case Cmd::AlphaSpeed: case Cmd::Color: case Cmd::Dx: case Cmd::Dy:
        return ExecuteObjectCommand(code, argument, itemObject, target, item, init);

    case Cmd::Nav: case Cmd::Parent: case Cmd::Top: case Cmd::Quake: case Cmd::Transition: case Cmd::Teleport:
    case Cmd::Gui: case Cmd::Fade: case Cmd::Sfx: case Cmd::SfxStop:
        return ExecuteScreenCommand(code, argument, itemObject, item, init);

    // The handlers from here on get no init flag, apart from ACTION, so they cannot act
    // differently during init.
    case Cmd::Play: case Cmd::Pause: case Cmd::Loop: case Cmd::OneWay: case Cmd::Reverse: case Cmd::NoSmooth:
    case Cmd::LastFrame: case Cmd::Cycle: case Cmd::NoLoop: case Cmd::Stop:
        ExecuteAnimation(code, argument, itemObject, target, item);
        return true;

    case Cmd::Intro: case Cmd::Overlay: case Cmd::IntroStop: case Cmd::IntroSpeed:
        ExecuteCutScene(code, argument);
        return true;

    case Cmd::Action:
        ExecuteAction(argument, item, init);
        return true;
    case Cmd::DeleteAction:
        ExecuteDeleteAction(argument, item);
        return true;
    case Cmd::Hint:
        ExecuteHint(argument, target);
        return true;
    case Cmd::Fx:
        ExecuteFx(argument, itemObject, item);
        return true;
    case Cmd::CmdText:
        ExecuteCmd(argument, itemObject, item);
        return true;
    case Cmd::Puzzle:
        ExecutePuzzle(argument, item);
        return true;

    default:
        // CLICK, ELSE, DELAY and BREAK belong to the runner; the rest of the
        // keywords (and codes without one) have no effect.
        return true;
    }
}

} // namespace Kite
