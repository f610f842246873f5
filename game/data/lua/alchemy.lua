-- Handlers of the alchemist's table: the vial follows the story flags
-- (VIAL_RECIPE, VIAL_COMPONENTS_n, VIAL_USED_n, VIAL_SHAKE) through its
-- object effect; once the potion's spell is cast (SPELL_DONE) the golden
-- glow over the table burns.
class_alchemy = {}

local glowing = false

function class_alchemy._enter()
    setobject("vial", { fx = "vial" })
    glowing = false
end

function class_alchemy._update()
    if not glowing and executecmd("IFSET", "SPELL_DONE") == 1 then
        show("potion_ready")
        glowing = true
    end
end
