-- Handlers of the alchemist's table: the vial follows the story flags
-- (VIAL_RECIPE, VIAL_COMPONENTS_n, VIAL_USED_n, VIAL_SHAKE) through its
-- object effect.
class_alchemy = {}

function class_alchemy._enter()
    setobject("vial", { fx = "vial" })
end
