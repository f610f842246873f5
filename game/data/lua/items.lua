-- The inventory's layout: the items the player carries (used fewer times
-- than they may be) stand in a row left of the hint button; the others
-- are hidden. A press takes an item on the cursor, or opens its close-up.
class_items = class_items or {}

function class_items._update()
    local x = 360
    for i = 0, 63 do
        local item = getitem(i)
        if not item then
            break
        end
        -- Templates come first and their items in play after them, so
        -- an item carried shows whatever its template says.
        if item.use >= 0 and item.use < item.max then
            setobject(item.name, {invisible = 0, x = x, y = 716})
            x = x + 110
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
