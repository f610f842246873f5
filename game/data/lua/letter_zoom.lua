-- The letter's close-up: its words in dark ink on the pale paper.
class_letter_zoom = {}

function class_letter_zoom._enter()
    setobject("#2letter_text", { color = "52,34,24,255" })
end
