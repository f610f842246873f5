-- Handlers of the demo room. The key's click is not here: it falls back to
-- the action written in data/xml/demo_room.xml.
class_demo_room = {}

local doorOpen = false

-- The text of the note with that id in data/xml/demo_notes.xml, or nil.
local function readNote(id)
    if not xmlopen("data/xml/demo_notes.xml") then
        return nil
    end
    local text
    local more = xmlfirst("notes")
    while more do
        if xmlattribute("id") == id then
            text = xmlattribute("text")
            break
        end
        more = xmlnext()
    end
    xmlclose()
    return text
end

-- The picture data/shared/demo_picture (180 x 135) cut into 3 x 3 cells of
-- 60 x 45 with a margin of 1, so that thin gaps show between them.
local CELL_W, CELL_H = 60, 45

-- The label "#2demo_note" shows the string DEMO_NOTE. makemcf makes the
-- picture's scene current, so it comes last.
function class_demo_room._init()
    setstring("DEMO_NOTE", readNote("room") or "")
    makemcf("demo_picture", 3, 3, 1)
end

-- The picture's cells about the place of the object "picture", each lifted
-- by a wave that runs across them, collected and drawn as one batch.
function class_demo_room._draw_picture()
    local at = getobject(findobject("picture"), POS)
    if not at then
        return
    end
    setmcf("demo_picture")
    if not findobject("9") then
        return
    end
    for i = 0, 8 do
        local c, r = i % 3, i // 3
        local lift = math.sin(gt * 3 + c * 0.9 + r * 0.6) * 4
        setobject(i, { x = at.x + (c - 1) * CELL_W, y = at.y + (r - 1) * CELL_H + lift })
        batchdraw(i)
    end
    batchdraw()
end

-- The compass needle turns clockwise, one round in eight seconds, about the
-- place of the object "needle".
function class_demo_room._draw_needle()
    local at = getobject(findobject("needle"), POS)
    if at then
        drawimagef("data/demo_room/needle", at.x, at.y, 100, -(gt * 45) % 360)
    end
end

-- Object effects: a glow running round the key, dust falling off the door
-- while it is closed, energy bolts thrown at it when it opens, a flare
-- behind the lamp at each click.
local function dustyDoor()
    setobject("door", { fx = "dust" })
    setobject("door", { cmd = "3" })
end

function class_demo_room._enter()
    setobject("glow", { play = "flicker" })
    setobject("key", { fx = "glow" })
    setobject("key", { cmd = "CONTINOUS" })
    dustyDoor()
end

function class_demo_room._mousedown_door()
    doorOpen = not doorOpen
    setobject("door", { frame = doorOpen and 1 or 0 })
    if doorOpen then
        setobject("door", { fx = "energyhit" })
        setobject("door", { cmd = "noburn" })
        setobject("door", { cmd = "energyhit" })
    else
        dustyDoor()
    end
    print("the door is " .. (doorOpen and "open" or "closed"))
end

function class_demo_room._mousedown_lamp()
    setobject("lamp", { fx = "flare" })
    local glow = getobject(findobject("glow"))
    if glow then
        setobject("glow", { hidden = (glow.hidden == 0) and 1 or 0 })
    end
end
