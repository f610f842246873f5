// Text output of the drawing context: single lines and word wrap.
#include "graphics/DrawContext.h"
#include "graphics/ImageFont.h"
#include "graphics/StartupFonts.h"

#include <algorithm>

Kite::ImageFont* DrawContext::GetFont() const { return mFont ? mFont : gSmallFont; }

void DrawContext::DrawString(const std::string& text, int x, int y)
{
    Kite::ImageFont* font = GetFont();
    if (font)
        font->DrawString(this, x, y, text, mColor, mTextClip);
}

int DrawContext::StringWidth(const std::string& text)
{
    Kite::ImageFont* font = GetFont();
    return font ? font->StringWidth(text) : 0;
}

// Applies the fixed offset, the justification and the character range, then hands the cut-out part
// to the font. With draw off it only measures, and without a font it returns 0.
int DrawContext::WriteString(const std::string& text, int x, int y, int width, int justification, bool draw,
                             int first, int length)
{
    Kite::ImageFont* font = GetFont();
    if (!font)
        return 0;
    y += 5;
    // The width must be known before x can be moved, so the method calls itself with draw off;
    // justification -1 keeps that call from measuring again. With width 100 and a measured 40,
    // centring adds 30 to x and right alignment adds 60.
    if (draw && (justification == 0 || justification == 1)) {
        int measured = WriteString(text, x, y, width, -1, false, first, length);
        x += justification == 0 ? (width - measured) / 2 : width - measured;
    }
    const int size = static_cast<int>(text.size());
    // The start is clamped before the end is derived from it, so substr gets a valid start. With
    // 10 characters, first 8 and length 5, the part is the last two characters.
    first = std::clamp(first, 0, size);
    int end = (length < 0 || first + length > size) ? size : first + length;
    std::string part = text.substr(static_cast<size_t>(first), static_cast<size_t>(end - first));
    if (draw)
        font->DrawString(this, x, y, part, mColor, mTextClip);
    return font->StringWidth(part);
}

// Adds up character widths until the line exceeds the rectangle, then writes it up to the last
// break and goes on behind that break. A line without a break is cut before the character that did
// not fit.
int DrawContext::WriteWordWrapped(const IntRect& rect, const std::string& text, int lineSpacing, int justification,
                                  int* maxWidth, int maxChars, int* lastWidth)
{
    Kite::ImageFont* font = GetFont();
    if (!font)
        return 0;
    const Color savedColor = mColor;
    if (lineSpacing == -1)
        lineSpacing = font->GetLineSpacing();
    int yOffset = font->GetAscent() - font->GetAscentPadding();
    const int size = static_cast<int>(text.size());
    if (maxChars == -1)
        maxChars = size;
    // On entry lastWidth holds the width already taken on the first line, so text can continue
    // behind earlier text; later lines start at the left edge.
    int indent = lastWidth ? *lastWidth : 0;
    int widest = 0;

    // Writes characters [start, end) as one line, cut at the maximum characters.
    auto writeLine = [&](int start, int end) {
        int limitedEnd = std::min(end, maxChars);
        // Lines past maxChars must get length 0, because WriteString takes a negative length as
        // the rest of the text. They still count towards the height.
        int length = std::max(limitedEnd - start, 0);
        return WriteString(text, rect.x + indent, rect.y + yOffset, rect.width, justification, true, start, length);
    };

    int lineStart = 0;
    int breakPos = -1;
    int lineWidth = indent;
    unsigned char prev = 0;
    int pos = 0;
    while (pos < size) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (c == '|') {
            breakPos = pos;
            // One more than the rectangle's width makes the overflow branch below run at once.
            lineWidth = rect.width + 1;
        } else {
            if (c == ' ')
                breakPos = pos;
            lineWidth += font->CharWidthKern(c, prev);
            prev = c;
        }
        if (lineWidth > rect.width) {
            int written;
            if (breakPos >= 0) {
                writeLine(lineStart, breakPos);
                written = lineWidth;
                pos = breakPos + 1;
                while (pos < size && text[pos] == ' ')
                    ++pos;
            } else {
                // When even the first character is too wide it is taken anyway; otherwise pos
                // would not advance and the loop would not end.
                if (pos < lineStart + 1)
                    ++pos; // at least one character
                written = writeLine(lineStart, pos);
            }
            if (written < 0)
                break;
            widest = std::max(widest, written);
            if (lastWidth)
                *lastWidth = written;
            yOffset += lineSpacing;
            lineStart = pos;
            breakPos = -1;
            lineWidth = 0;
            // Kerning starts afresh, since the next character has no left neighbour on its line.
            prev = 0;
            indent = 0;
        } else {
            ++pos;
        }
    }
    if (lineStart < size) {
        int written = writeLine(lineStart, size);
        if (written >= 0) {
            widest = std::max(widest, written);
            if (lastWidth)
                *lastWidth = written;
            yOffset += lineSpacing;
        }
    }
    mColor = savedColor;
    if (maxWidth)
        *maxWidth = widest;
    // The last line counts with its descent instead of a full spacing. Ascent 12, padding 2,
    // descent 4, spacing 20 and two lines give 10 + 40 + 4 - 20 = 34.
    return yOffset + font->GetDescent() - lineSpacing;
}

int DrawContext::GetWordWrappedHeight(int width, const std::string& text, int lineSpacing, int* maxWidth)
{
    // A separate context without a renderer runs the same wrapping, so the height matches the
    // drawn text while nothing appears and this context keeps its state.
    DrawContext measure;
    measure.SetFont(GetFont());
    return measure.WriteWordWrapped(IntRect{0, 0, width, 0}, text, lineSpacing, -1, maxWidth);
}
