#pragma once
#include "particles/EffectsLibrary.h"

namespace Kite {

// The game's particle effect library: pugixml readers and shapes whose
// pictures are framework images. The application owns the one instance
// (GameApp::mEffectsLibrary, offered as an EffectsLibrarySource), loaded
// from "data/particles/data.xml".
class McfEffectsLibrary : public Pfx::EffectsLibrary {
public:
    McfEffectsLibrary() = default;
    ~McfEffectsLibrary() override;

    Pfx::XMLLoader* CreateLoader() override;
    Pfx::AnimImage* CreateImage() override;
};

} // namespace Kite
