-- The interface panel's handlers. The message bar shows while the game
-- has a message for it ("BLACKBARTEXT" holds the message's key); the hint
-- button asks the game for a hint, or skips a puzzle that allows it.
class_gui_panel = class_gui_panel or {}

function class_gui_panel._enter()
    setobject("bar", {invisible = 1})
end

function class_gui_panel._bbt()
    local key = getstring("BLACKBARTEXT") or ""
    setobject("bar", {invisible = key == "" and 1 or 0})
end

-- A click on a carried item in the inventory row takes it on the cursor
-- (or opens its close-up).
function class_gui_panel._mousedown()
    local name = class_items and class_items.itemat and class_items.itemat(mx or 0, my or 0)
    if name then
        cmd("item", name)
    end
end

function class_gui_panel._mousedown_hint()
    cmd("hint", "")
end

-- The panel shows the way instead of moving the player elsewhere.
function class_gui_panel._teleport()
    setstring("TELEPORT", "")
end

-- Escape in the game asks whether to go back to the menu; the dialog runs
-- QUIT itself when the answer is yes.
function class_gui_panel._menupressed()
    domodal("backtomenu")
end
