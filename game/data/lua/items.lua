-- The inventory's layout: the items the player carries (used fewer times
-- than they may be) stand in a row on the left of the panel's strip; the others
-- are hidden. A press takes an item on the cursor, or opens its close-up.
-- Clicks in the game reach the interface panel, not this scene: the panel
-- asks class_items.itemat which carried item lies under the pointer.
class_items = class_items or {}

local slotY = 726
local slotWidth = 100
local slotHeight = 72
local shown = {}

-- The carried item whose slot holds the point, or nil.
function class_items.itemat(px, py)
    if math.abs(py - slotY) * 2 >= slotHeight then
        return nil
    end
    for _, slot in ipairs(shown) do
        if math.abs(px - slot.x) * 2 < slotWidth then
            return slot.name
        end
    end
    return nil
end

function class_items._update()
    shown = {}
    local x = 70
    for i = 0, 63 do
        local item = getitem(i)
        if not item then
            break
        end
        -- Templates come first and their items in play after them, so
        -- an item carried shows whatever its template says.
        if item.use >= 0 and item.use < item.max then
            setobject(item.name, {invisible = 0, x = x, y = slotY})
            shown[#shown + 1] = {name = item.name, x = x}
            x = x + slotWidth
        else
            setobject(item.name, {invisible = 1})
        end
    end
end

function class_items._mousedown_key()
    cmd("item", "key")
end

function class_items._mousedown_letter()
    cmd("item", "letter")
end
