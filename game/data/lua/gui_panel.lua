-- The interface panel's handlers.
class_gui_panel = {}

-- Escape in the game asks whether to go back to the menu; the dialog runs
-- QUIT itself when the answer is yes.
function class_gui_panel._menupressed()
    domodal("backtomenu")
end
