-- The clock's hand turns once a minute.
class_demo_clock = {}

function class_demo_clock._init()
    setobject("hand", { play = "tick" })
end
