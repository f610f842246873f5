-- The game's end: its button lights up under the pointer.
class_ending = {}

function class_ending._update()
    highlight({ "to_title" })
end
