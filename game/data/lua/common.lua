-- Shared script of the sample game: run once when the script state is made,
-- before any scene script.

-- Scene events reach their handlers through here: the engine asks for the
-- handler <handler> of the table class_<scene> and counts the event as
-- handled when this answers a non-zero number. A handler that raises an
-- error counts as absent, so the scene file's own action runs instead.
function CheckGlobal(className, handlerName)
    local class = rawget(_G, className)
    if type(class) ~= "table" then
        return 0
    end
    local handler = class[handlerName]
    if type(handler) ~= "function" then
        return 0
    end
    handler()
    return 1
end

-- Small helpers for the scene scripts.

-- Hides or shows an object of the current scene by name.
function hide(name)
    setobject(name, { cmd = "hide" })
end

function show(name)
    setobject(name, { cmd = "show" })
end

-- The named buttons of the current scene: the one under the pointer shows
-- its highlighted frame, the others their plain one.
function highlight(names)
    local over = findobjectat()
    for _, name in ipairs(names) do
        local index = findobject(name)
        if index then
            setobject(index, { frame = (over == index) and 1 or 0 })
        end
    end
end

-- Clamps a value into [low, high].
function clamp(value, low, high)
    if value < low then return low end
    if value > high then return high end
    return value
end

-- Game settings the engine reads: the seconds a hint or skip meter takes
-- to fill, sparkles on scripted objects, the hover cursors "magnify" and
-- "hand", no shift of close-ups, and close-ups that a click beside them
-- does not close (they are left by their frame's close button or their
-- back arrow), so that the hint button answers in every close-up.
SKIPTIME = 60
PARAM_1 = 1
PARAM_6 = 1
ZOOMDX = 0
DISABLEOUTSIDECLICK = 1

-- The end of the loading screen. A new game has entered no screen yet: it
-- stands in the hall, the first screen, which is marked visited and runs
-- its ENTER action (the welcome and, the first time, the opening
-- cut-scene). A continued game is already where it was saved.
function loadcomplete()
    if executecmd("IFCLEAR", "HALL_VISITED") == 1 then
        executecmd("SET", "HALL_VISITED")
        executecmd("ACTION", "ENTER")
    end
end
