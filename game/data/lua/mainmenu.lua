-- Title screen handlers.
class_mainmenu = {}

local buttons = { "play", "quit" }

function class_mainmenu._enter()
    for _, name in ipairs({ "firefly1", "firefly2", "firefly3" }) do
        setobject(name, { play = "float" })
    end
end

-- The button under the pointer shows its highlighted frame.
function class_mainmenu._update()
    local over = findobjectat()
    for _, name in ipairs(buttons) do
        local index = findobject(name)
        if index then
            setobject(index, { frame = (over == index) and 1 or 0 })
        end
    end
end

function class_mainmenu._mousedown_play()
    cmd("canplay")
end

function class_mainmenu._startgame()
    cmd("playgame")
end

function class_mainmenu._finishedgame()
    cmd("restartgame")
end

function class_mainmenu._mousedown_quit()
    console("shutdown")
end
