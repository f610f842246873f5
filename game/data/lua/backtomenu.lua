-- The question on Escape in the game: Yes returns to the menu (the command
-- QUIT, which saves the game there), No goes on playing.
class_backtomenu = {}

function class_backtomenu._update()
    local over = findobjectat()
    for _, name in ipairs({ "yes", "no" }) do
        local index = findobject(name)
        if index then
            setobject(index, { frame = (over == index) and 1 or 0 })
        end
    end
end

function class_backtomenu._mousedown_yes()
    console("QUIT")
    endmodal("backtomenu", 1)
end

function class_backtomenu._mousedown_no()
    endmodal("backtomenu", 0)
end
