#pragma once
#include "particles/AnimImage.h"

#include <memory>
#include <string>

namespace Kite {

class Image;

// A particle shape whose picture is a framework image from "data/particles/".
class McfImage : public Pfx::AnimImage {
public:
    McfImage();
    ~McfImage() override;

    // Looks the picture up by the file's base name; true also when there is
    // none (the shape is kept and draws nothing).
    bool Load(const std::string& fileName) override;

    Image* GetImage() const { return mImage.get(); }
    void SetImage(Image* image);

private:
    std::unique_ptr<Image> mImage;
};

// "a/b/spark.png" -> "data/particles/spark".
std::string ParticleImagePath(const std::string& fileName);

} // namespace Kite
