-- The skip scene of the cut-scenes. The player sends "_start" when a video's
-- settings offer skipping; OVERLAY sends "_init". The button asks the main
-- menu to skip ("SKIP" reaches the playing cut-scene).
class_introgui = {}

-- A full-screen cut-scene has the button in its lower letterbox band, at
-- the right; one over the game's screens ("_init", after "_start") has it
-- above the panel's strip, clear of the hint button.
local function place(overScreens)
    local x = screen_width - 110
    local y = overScreens and screen_height - 130 or screen_height - 30
    setobject("skip", { x = x, y = y })
    setobject("skip_over", { x = x, y = y, hidden = 1 })
    setobject("#2skip_button", { x = x - 30, y = y + 4 })
    setobject("#2subtitle", { x = screen_width / 2, y = screen_height - 128 })
end

function class_introgui._start()
    place(false)
end

function class_introgui._init()
    place(true)
end

-- The button lights up under the pointer. The highlight lies over the
-- button, so the pointer on either is on the button.
function class_introgui._update()
    local over = findobjectat()
    local on = over ~= nil and (over == findobject("skip") or over == findobject("skip_over"))
    setobject("skip_over", { hidden = on and 0 or 1 })
end

function class_introgui._mousedown_skip()
    cmd("SKIP")
end

-- A press on the lit button lands on its highlight.
function class_introgui._mousedown_skip_over()
    cmd("SKIP")
end
