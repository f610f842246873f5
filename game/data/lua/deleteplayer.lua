-- The delete confirmation: Yes answers 1, No answers 0.
class_deleteplayer = {}

function class_deleteplayer._update()
    local over = findobjectat()
    for _, name in ipairs({ "yes", "no" }) do
        local index = findobject(name)
        if index then
            setobject(index, { frame = (over == index) and 1 or 0 })
        end
    end
end

function class_deleteplayer._mousedown_yes()
    endmodal("deleteplayer", 1)
end

function class_deleteplayer._mousedown_no()
    endmodal("deleteplayer", 0)
end
