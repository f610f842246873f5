/*
 * Declares a reader that keeps the parsed document together with its reading positions, so shapes
 * and effects can be fetched step by step after Open.
 */
#pragma once
#include "particles/XMLLoader.h"

#include <pugixml.hpp>

namespace Pfx {

class Emitter;

// The library file reader on a pugixml document.
class PugiXMLLoader : public XMLLoader {
public:
    bool Open(const std::string& fileName) override;
    bool GetNextShape(AnimImage* shape) override;
    Effect* GetNextEffect(const std::vector<std::unique_ptr<AnimImage>>& shapes) override;
    const char* GetLastError() const override { return mErrorText; }

private:
    Effect* ReadEffect(pugi::xml_node node, Emitter* parent, const std::string& prefix,
                       const std::vector<std::unique_ptr<AnimImage>>& shapes);
    Emitter* ReadEmitter(pugi::xml_node node, Effect& parent,
                         const std::vector<std::unique_ptr<AnimImage>>& shapes);

    // Owns the tree the three handles below point into; resetting it invalidates them.
    pugi::xml_document mDocument;
    pugi::xml_node mImage;
    pugi::xml_node mEffect;
    // The folder that holds mEffect, or empty when effects stand directly under the root.
    pugi::xml_node mFolder;
};

} // namespace Pfx
