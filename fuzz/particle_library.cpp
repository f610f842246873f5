// Fuzzes the particle library reader: any bytes as "data.xml" must load or
// be rejected without crashing, and whatever loads must tabulate, run and
// draw.
#include "particles/Clock.h"
#include "particles/Effect.h"
#include "particles/EffectsLibrary.h"
#include "particles/ParticleManager.h"
#include "particles/PugiXMLLoader.h"
#include "support/FuzzTempFolder.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class FuzzShape : public Pfx::AnimImage {
public:
    bool Load(const std::string&) override { return true; }
};

class FuzzLibrary : public Pfx::EffectsLibrary {
public:
    Pfx::XMLLoader* CreateLoader() override { return new Pfx::PugiXMLLoader; }
    Pfx::AnimImage* CreateImage() override { return new FuzzShape; }
};

class NullManager : public Pfx::ParticleManager {
public:
    NullManager() : ParticleManager(200, 1) {}
    void DrawSprite(Pfx::AnimImage*, float, float, float, float, float, float, float, float, int, int, int, float,
                    bool) override
    {
    }
};

// Runs a few updates of an instance of the first top-level effects, found
// by the paths a second reader gives.
void RunEffects(FuzzLibrary& library, const std::string& path)
{
    Pfx::PugiXMLLoader loader;
    if (!loader.Open(path))
        return;
    const std::vector<std::unique_ptr<Pfx::AnimImage>> noShapes;
    for (int tried = 0; tried < 4; ++tried) {
        Pfx::Effect* read = loader.GetNextEffect(noShapes);
        if (!read)
            break;
        Pfx::Effect* prototype = library.GetEffect(read->mPath);
        read->Destroy(true);
        delete read;
        if (!prototype)
            continue;
        NullManager manager;
        manager.SetScreenSize(1366, 768);
        manager.AddEffect(new Pfx::Effect(*prototype, &manager), 0);
        for (int i = 0; i < 12; ++i) {
            manager.Update();
            manager.DrawParticles(0.5f, -1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = MakeFuzzTempFolder("particles") + "/library.xml";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    Pfx::SetUpdateFrequency(80);
    FuzzLibrary library;
    if (library.Load(path, true))
        RunEffects(library, path);
    return 0;
}
