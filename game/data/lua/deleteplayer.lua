-- The delete confirmation: Yes answers 1, No answers 0.
class_deleteplayer = {}

function class_deleteplayer._update()
    highlight({ "yes", "no" })
end

function class_deleteplayer._mousedown_yes()
    endmodal("deleteplayer", 1)
end

function class_deleteplayer._mousedown_no()
    endmodal("deleteplayer", 0)
end

-- Escape answers No.
function class_deleteplayer._menupressed()
    endmodal("deleteplayer", 0)
end
