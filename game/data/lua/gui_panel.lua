-- The interface panel's handlers. The message ("BLACKBARTEXT" holds the
-- key of its text, or the text itself for the puzzles' instructions)
-- shows word-wrapped in the strip for a while; the hint button shows its
-- meter and asks the game for a hint, or skips a puzzle that allows it.
class_gui_panel = class_gui_panel or {}

-- The puzzles' screens where the button skips the puzzle instead of giving
-- a hint, until the puzzle's flag is set: the button then shows the skip
-- meter and its word is "Skip". (The picture medallions cannot be
-- skipped: there the button gives hints.)
local puzzles = {
    GEARS = "GEARS_SOLVED", TILES = "TILES_SOLVED", MAZE = "MAZE_SOLVED", VALVES = "VALVES_SOLVED",
}

local function skipping()
    local flag = puzzles[tostring(screen or "")]
    return flag ~= nil and executecmd("IFSET", flag) ~= 1
end

-- A message stays for these seconds of play (a cut-scene's time does not
-- count).
local messageSeconds = 12
local shownFor = nil
local refusedUntil = 0

-- The text of a message key, or the message itself when it names no text.
-- A text label wraps its lines only when the text holds a sentence's mark
-- or starts with a blank.
local function messageText(key)
    local text = getstring(key) or ""
    if text == "" then
        text = key
    end
    if text ~= "" and not text:find("[%.%?!|]") then
        text = " " .. text
    end
    return text
end

-- The meter that the button spends on this screen: 0 to 1.
local function meter()
    local value = skipping() and SKIP_VALUE or HINT_VALUE
    return clamp(tonumber(value) or 0, 0, 1)
end

function class_gui_panel._enter()
    setstring("BARTEXT", "")
    shownFor = nil
end

function class_gui_panel._bbt()
    local key = getstring("BLACKBARTEXT") or ""
    setstring("BARTEXT", key == "" and "" or messageText(key))
    shownFor = key ~= "" and 0 or nil
end

function class_gui_panel._update()
    local now = gt or 0
    if shownFor and tostring(INTROPLAYING or "") == "" then
        shownFor = shownFor + (tonumber(dt) or 0)
        if shownFor > messageSeconds then
            setstring("BARTEXT", "")
            shownFor = nil
        end
    end
    local value = meter()
    local frame
    if now < refusedUntil then
        frame = 6
    elseif value >= 1 then
        frame = 5
    else
        frame = math.floor(value * 5)
    end
    setobject("hint", { frame = frame })
    setstring("HINTWORD", getstring(skipping() and "SKIP_BUTTON" or "HINT_BUTTON"))
end

-- A click on a carried item in the inventory row takes it on the cursor
-- (or opens its close-up).
function class_gui_panel._mousedown()
    local name = class_items and class_items.itemat and class_items.itemat(mx or 0, my or 0)
    if name then
        cmd("item", name)
    end
end

-- Pressed while its meter is not full, the button turns red for a moment
-- (and the game says it is not ready).
function class_gui_panel._mousedown_hint()
    if meter() < 1 then
        refusedUntil = (gt or 0) + 0.6
    end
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
