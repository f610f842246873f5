-- The question on Escape in the game: Yes returns to the menu (the command
-- QUIT, which saves the game there), No goes on playing, Options opens the
-- options over the question.
class_backtomenu = {}

function class_backtomenu._update()
    highlight({ "yes", "no", "options" })
end

function class_backtomenu._mousedown_yes()
    console("QUIT")
    endmodal("backtomenu", 1)
end

function class_backtomenu._mousedown_options()
    domodal("options")
end

function class_backtomenu._mousedown_no()
    endmodal("backtomenu", 0)
end

-- Escape answers No.
function class_backtomenu._menupressed()
    endmodal("backtomenu", 0)
end
