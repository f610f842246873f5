-- Title screen handlers: the buttons, and the players' list that the menu
-- publishes (SAVE_GAME_SIZE, SAVE_GAME_<n>, SAVE_GAME_<n>_TIME and
-- SAVE_GAME_CURRENT_PROFILE).
class_mainmenu = {}

local buttons = { "play", "options", "quit", "newplayer" }
local rows = 5

-- Shows the listed players: a bar with the name and the play time, the
-- current one marked, and a delete button.
local function refresh()
    local count = math.floor(tonumber(SAVE_GAME_SIZE) or 0)
    local current = math.floor(tonumber(SAVE_GAME_CURRENT_PROFILE) or -1)
    for i = 1, rows do
        local listed = i <= count
        local hidden = listed and 0 or 1
        setobject("slot" .. i, { hidden = hidden, frame = (i == current) and 1 or 0 })
        setobject("#2slot" .. i, { hidden = hidden })
        setobject("del" .. i, { hidden = hidden })
        if listed then
            local name = tostring(_G["SAVE_GAME_" .. i] or "")
            local time = tostring(_G["SAVE_GAME_" .. i .. "_TIME"] or "")
            setstring("SLOT" .. i, name .. "   " .. time)
        end
    end
    setobject("#2players", { hidden = (count > 0) and 0 or 1 })
    -- The welcome names the current player; without one it stays away.
    setobject("#2welcome_player", { hidden = (current >= 1) and 0 or 1 })
end

function class_mainmenu._enter()
    for _, name in ipairs({ "firefly1", "firefly2", "firefly3" }) do
        setobject(name, { play = "float" })
    end
    refresh()
end

-- The button under the pointer shows its highlighted frame.
function class_mainmenu._update()
    refresh()
    highlight(buttons)
    local deletes = {}
    for i = 1, rows do
        deletes[i] = "del" .. i
    end
    highlight(deletes)
end

function class_mainmenu._mousedown_play()
    cmd("canplay")
end

function class_mainmenu._startgame()
    cmd("playgame")
end

-- A player who finished the game starts it again.
function class_mainmenu._finishedgame()
    cmd("restartgame")
end

-- The options: volumes and the screen choices.
function class_mainmenu._mousedown_options()
    domodal("options")
end

function class_mainmenu._mousedown_quit()
    console("shutdown")
end

-- A new player: the dialog asks for the name and makes the profile.
function class_mainmenu._mousedown_newplayer()
    domodal("newplayer")
    refresh()
end

for i = 1, rows do
    class_mainmenu["_mousedown_slot" .. i] = function()
        cmd("selectprofile", tostring(i))
        refresh()
    end
    class_mainmenu["_mousedown_del" .. i] = function()
        setstring("DELETEASK", "Delete " .. tostring(_G["SAVE_GAME_" .. i] or "") .. "?")
        if domodal("deleteplayer") == 1 then
            cmd("deleteprofile", tostring(i))
        end
        refresh()
    end
end
