-- Handlers of the demo room. The key's click is not here: it falls back to
-- the action written in data/xml/demo_room.xml.
class_demo_room = {}

local doorOpen = false

function class_demo_room._enter()
    setobject("glow", { play = "flicker" })
end

function class_demo_room._mousedown_door()
    doorOpen = not doorOpen
    setobject("door", { frame = doorOpen and 1 or 0 })
    print("the door is " .. (doorOpen and "open" or "closed"))
end

function class_demo_room._mousedown_lamp()
    local glow = getobject(findobject("glow"))
    if glow then
        setobject("glow", { hidden = (glow.hidden == 0) and 1 or 0 })
    end
end
