/*
 * Turns an effect name into an effect on an object. The name is first compared with a table of
 * built-in effects, whose makers hand a new McfFx to the caller. A name that matches none is
 * looked up as a particle effect, which is started on the object itself, so that path returns null
 * even when it succeeds. EffectFactory offers the same function through the EffectMaker interface.
 */
#include "effects/EffectFactory.h"

#include "effects/FxEnergyBolts.h"
#include "effects/FxGlowContour.h"
#include "effects/FxParticleEffects.h"
#include "effects/FxRoots.h"
#include "effects/FxSpriteEffects.h"
#include "effects/FxVial.h"
#include "effects/FxWarp.h"

#include "base/FileUtil.h"
#include "scene/EffectMaker.h"
#include "scene/EffectsLibrarySource.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "scene/ObjectParticles.h"

#include <iterator>

namespace Kite {

namespace {

using Maker = McfFx* (*)(McfObject* object, int flag);

// The common Maker signature lets the template's instances and MakeDust stand in one table.
struct BuiltIn {
    const char* name;
    Maker make;
};

// The built-in effects in the order their names are tested.
template <typename T>
McfFx* Make(McfObject* object, int)
{
    // The flag is dropped here; the parameter is there only to fit Maker.
    return new T(object);
}

// Dust needs a maker of its own because its constructor also takes the flag.
McfFx* MakeDust(McfObject* object, int flag) { return new CFxDust(object, flag); }

const BuiltIn kBuiltIns[] = {
    {"energyhit", &Make<CFxRoyalAmulet>},
    {"portal", &Make<CFxPortal>},
    {"burn", &Make<CFxBurn>},
    {"vial", &Make<CFxVial>},
    {"follow_cursor", &Make<CFxFollowCursor>},
    {"dust", &MakeDust},
    {"foundho", &Make<CFxFoundHO>},
    {"magic", &Make<CFxMagic>},
    {"fountain", &Make<CFxFountain>},
    {"magichit", &Make<CFxMagicHit>},
    {"warp", &Make<CFxWarp>},
    {"shakeflare", &Make<CFxShakeFlare>},
    {"sleep", &Make<CFxSleep>},
    {"flare", &Make<CFxFlare>},
    {"softcolor", &Make<CFxSoftColor>},
    {"roots", &Make<CFxRoots>},
    {"sizeout", &Make<CFxSizeout>},
    {"glow", &Make<CFxGlowContour>},
};

} // namespace

McfFx* CreateEffect(McfObject* object, const std::string& name, int flag)
{
    if (!object)
        return nullptr;
    for (const BuiltIn& builtIn : kBuiltIns)
        if (EqualsNoCase(name, builtIn.name))
            return builtIn.make(object, flag);

    // Any other name is a particle effect of the library. The object's old
    // particle effect is replaced only when the new one exists.
    if (!object->mScene || !FindParticleEffect(name))
        return nullptr;
    // StartObjectParticles is passed no name, so the object must carry the new one before the
    // call.
    object->mEffectName = name;
    StartObjectParticles(*object->mScene, *object);
    return nullptr;
}

EffectMaker& EffectFactory()
{
    class Factory final : public EffectMaker {
    public:
        McfFx* MakeEffect(McfObject* object, const std::string& name, int flag) override
        {
            return CreateEffect(object, name, flag);
        }
    };
    // Built on the first call and shared by later ones; callers must not delete it.
    static Factory factory;
    return factory;
}

} // namespace Kite
