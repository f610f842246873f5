-- The "new player" dialog: letters typed (the script string "keychar":
-- "<" is Backspace, ">" is Return) build the name; OK or Return makes the
-- profile, Cancel or Escape leaves without one.
class_newplayer = {}

local typed = ""
local done = false
local maxLength = 16

local function show()
    setstring("TYPEDNAME", typed .. "_")
end

local function finish(ok)
    if done then
        return
    end
    done = true
    if ok and typed ~= "" then
        cmd("newprofile", typed)
    end
    endmodal("newplayer", ok and 1 or 0)
end

function class_newplayer._init()
    typed = ""
    done = false
    keychar = ""
    show()
end

function class_newplayer._update()
    local key = keychar or ""
    if key ~= "" and not done then
        keychar = ""
        if key == "<" then
            typed = typed:sub(1, -2)
        elseif key == ">" then
            finish(true)
        elseif #typed < maxLength then
            typed = typed .. key
        end
        show()
    end
    highlight({ "ok", "cancel" })
end

function class_newplayer._mousedown_ok()
    finish(true)
end

function class_newplayer._mousedown_cancel()
    finish(false)
end

-- Escape is Cancel.
function class_newplayer._menupressed()
    finish(false)
end
