/*
 * Draws an object as text: its name gives the font and the string key, the string source gives the
 * text, and "%s" in it becomes the player's name. DrawObjectLabel flushes queued drawing, sets the
 * colour, picks the font, fits the text to the object's height and writes it in a box about the
 * object's position. A scaled object is written under its own zoom, set in the global zoom
 * variables and taken back afterwards.
 */
#include "base/FileUtil.h"
#include "base/Globals.h"
#include "base/StringSource.h"
#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "graphics/ImageFont.h"
#include "graphics/StartupFonts.h"
#include "scene/McfFile.h"
#include "scene/McfParticleManager.h"
#include "scene/ObjectDraw.h"
#include "scene/PlayerNameSource.h"

#include <algorithm>

std::string FormatLabelText(const std::string& text, const std::string& playerName)
{
    std::string out;
    out.reserve(text.size() + playerName.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' before any other character, or at the end, is copied as it is: "%s: 50%%" with the
        // name "P1" gives "P1: 50%".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            out += playerName;
            ++i;
        } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {
// The current player's name for "%s"; empty without a source.
std::string CurrentPlayerName()
{
    const Kite::PlayerNameSource* source = Kite::PlayerNameSource::Installed();
    return source ? source->GetPlayerName() : std::string();
}
} // namespace

void DrawObjectLabel(DrawContext* dc, McfObject& object, Kite::McfFile& scene)
{
    // Queued particles are drawn before the label sets its colour.
    Kite::SetParticleBatchContext(dc);
    Kite::FlushParticleBatch();
    dc->Flush();
    dc->SetColor(Color(std::clamp(object.mRed, 0, 255), std::clamp(object.mGreen, 0, 255),
                       std::clamp(object.mBlue, 0, 255),
                       ObjectAlphaByte(object, scene)));

    const std::string& name = object.mName;
    Kite::ImageFont* font = gSmallFont;
    std::string key = name.size() > 1 ? name.substr(1) : std::string();
    int raise = 7;
    // The second character may pick the font: "#3TITLE" means gBigFont, key "TITLE" and no raise,
    // while "#TITLE" means gSmallFont with the same key and a raise of 7.
    if (name.size() > 1 && (name[1] == '1' || name[1] == '2' || name[1] == '3')) {
        font = name[1] == '1' ? gSmallFont : name[1] == '2' ? gMedFont : gBigFont;
        key = name.size() > 2 ? name.substr(2) : std::string();
        if (name[1] == '3')
            raise = 0;
    }
    const Kite::StringSource* strings = Kite::StringSource::Installed();
    if (!font || !strings)
        return;

    std::string text = strings->GetString(StringToUpper(key));
    // Tested before the player's name is put in, so a '.' in that name can't switch wrapping on.
    const bool wrapped = text.find_first_of(".|?!") != std::string::npos || (!text.empty() && text[0] == ' ');
    if (text.find('%') != std::string::npos)
        text = FormatLabelText(text, CurrentPlayerName());

    const int width = wrapped ? scene.GetObjectWidth(object.mIndex) : 1000;
    const int height = scene.GetObjectHeight(object.mIndex);
    IntRect box{TruncToInt(object.fX - width / 2 + scene.fOffsetX), TruncToInt(scene.fOffsetY + object.fY), width,
                height};
    dc->SetFont(font);
    int spacing = font->GetHeight();
    int textHeight = dc->GetWordWrappedHeight(width, text, spacing);
    // A text over one and a half times the object's height changes to the small font. If it is
    // still too tall, the line spacing shrinks in proportion: height 40, textHeight 60 and spacing
    // 15 give 10.
    if (textHeight > 1.5 * height && gSmallFont) {
        font = gSmallFont;
        dc->SetFont(font);
        spacing = font->GetHeight();
        textHeight = dc->GetWordWrappedHeight(width, text, spacing);
        if (textHeight > height && textHeight > 0) {
            spacing = spacing * height / textHeight;
            textHeight = height;
        }
    }
    box.height = textHeight;
    box.y += -raise - textHeight / 2;

    const bool ownCamera = object.fScaleX != 100;
    const bool savedEnabled = gZoomEnabled;
    const float savedScale = gZoomScale, savedX = gZoomOffsetX, savedY = gZoomOffsetY;
    if (ownCamera) {
        const float zoom = object.fScaleX / 100.0f;
        gZoomEnabled = true;
        gZoomScale = zoom;
        if (zoom != 0) {
            // These offsets hold the object's position still under the zoom, which maps x to (x +
            // offset) * scale: fX 300 at zoom 2 gives -150, and (300 - 150) * 2 is 300 again.
            gZoomOffsetX = (object.fX - object.fX * zoom) / zoom;
            gZoomOffsetY = (object.fY - object.fY * zoom) / zoom;
        }
    }
    dc->WriteWordWrapped(box, text, spacing, 0);
    if (ownCamera) {
        gZoomEnabled = savedEnabled;
        gZoomScale = savedScale;
        gZoomOffsetX = savedX;
        gZoomOffsetY = savedY;
    }
}
