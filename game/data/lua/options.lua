-- The options dialog. The volumes (in percent) and the two screen choices
-- are the script globals the engine publishes and reads back every frame
-- ("MUSICVOLUME", "SOUNDVOLUME", "ENVIRONMENTVOLUME", "VOICEVOLUME",
-- "PARAM_FULLSCREEN", "PARAM_WIDESCREEN"); the engine keeps them in its
-- settings store. OK, or Escape, closes the dialog.
class_options = {}

local volumes = {
    { row = "music", global = "MUSICVOLUME" },
    { row = "sound", global = "SOUNDVOLUME" },
    { row = "ambient", global = "ENVIRONMENTVOLUME" },
    { row = "voice", global = "VOICEVOLUME" },
}
local toggles = {
    { row = "fullscreen", global = "PARAM_FULLSCREEN" },
    { row = "widescreen", global = "PARAM_WIDESCREEN" },
}
local step = 10
local buttons = { "ok" }

local function show()
    for _, v in ipairs(volumes) do
        local value = math.floor(tonumber(_G[v.global]) or 0)
        setstring("OPT_" .. string.upper(v.row) .. "_VALUE", tostring(value) .. "%")
    end
    for _, t in ipairs(toggles) do
        setobject(t.row, { frame = (tonumber(_G[t.global]) or 0) ~= 0 and 1 or 0 })
    end
end

function class_options._init()
    show()
end

function class_options._update()
    highlight(buttons)
    show()
end

for _, v in ipairs(volumes) do
    buttons[#buttons + 1] = v.row .. "_down"
    buttons[#buttons + 1] = v.row .. "_up"
    local function change(by)
        local value = math.floor(tonumber(_G[v.global]) or 0)
        _G[v.global] = clamp(value + by * step, 0, 100)
        show()
    end
    class_options["_mousedown_" .. v.row .. "_down"] = function() change(-1) end
    class_options["_mousedown_" .. v.row .. "_up"] = function() change(1) end
end

for _, t in ipairs(toggles) do
    class_options["_mousedown_" .. t.row] = function()
        _G[t.global] = ((tonumber(_G[t.global]) or 0) ~= 0) and 0 or 1
        show()
    end
end

function class_options._mousedown_ok()
    endmodal("options", 1)
end

function class_options._menupressed()
    endmodal("options", 0)
end
