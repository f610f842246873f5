-- Handlers of the hearth. The window changes the music: the sound scheme
-- receives the event "music" with the track's name.
class_hearth = {}

function class_hearth._mousedown_window()
    action("music", "night")
end
