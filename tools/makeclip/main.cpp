// makeclip: writes a small Ogg Theora clip.
//
//   makeclip [options] OUTPUT.ogv
//     --size WxH          picture size (default 64x64)
//     --fps N[/D]         frame rate (default 25)
//     --frames N          number of pictures (default 25)
//     --format 420|422|444
//     --quality Q         0..63 (default 48)
//     --keyint N          a key frame at least every N pictures (default 64)
//     --offset X,Y        picture offset inside the coded frame
//     --audio             interleave a quiet Vorbis tone
//     --pattern P         solid:RRGGBB[,RRGGBB...] (one colour per picture,
//                         cycling), quadrants, alpha:RRGGBB (the alpha
//                         layout with a grey ramp below), noise, lantern,
//                         fire (alpha layout, looping), dawn, letter
#include "ClipWriter.h"
#include "Pictures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace makeclip;

namespace {
// Returns 2 so that main can pass it on as the exit code, distinct from the 1 used when encoding
// or saving fails.
int Usage()
{
    std::fprintf(stderr,
                 "usage: makeclip [--size WxH] [--fps N[/D]] [--frames N] [--format 420|422|444]\n"
                 "                [--quality Q] [--keyint N] [--offset X,Y] [--audio]\n"
                 "                [--pattern solid:RRGGBB[,...]|quadrants|alpha:RRGGBB|noise|lantern|fire|dawn|letter]\n"
                 "                OUTPUT.ogv\n");
    return 2;
}

// Takes exactly six characters and writes out only on success. FF8000 parses to 0xFF8000; shifting
// by 16 and 8 and cutting to a byte gives red 255, green 128, blue 0.
bool ParseColour(const std::string& text, Rgb& out)
{
    if (text.size() != 6)
        return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, 16);
    // strtoul stops at the first character that is not a hex digit, so anything but the terminator
    // here means the text was not fully read.
    if (*end)
        return false;
    out = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    return true;
}

// Appends one colour per comma-separated item and stops at the first bad one; colours parsed
// before it stay in out, so callers should drop the list on false.
bool ParseColours(const std::string& list, std::vector<Rgb>& out)
{
    size_t start = 0;
    // The comparison includes size() so that a trailing comma still yields an empty last item,
    // which ParseColour rejects. With "FF0000," start becomes 7, equal to the size, and substr may
    // still be called there.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        Rgb c;
        if (!ParseColour(item, c))
            return false;
        out.push_back(c);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return !out.empty();
}
} // namespace

int main(int argc, char** argv)
{
    ClipSettings settings;
    int frames = 25;
    std::string pattern = "solid:808080";
    std::string output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Fetches the argument after the current option and moves i past it, so the loop does not
        // read the value as an option. Returns false when the option is the last argument.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc)
                return false;
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--size") {
            if (!value(v) || std::sscanf(v, "%dx%d", &settings.width, &settings.height) != 2)
                return Usage();
        } else if (arg == "--fps") {
            if (!value(v))
                return Usage();
            // With a plain "25" sscanf fills only the numerator, so the denominator is set first;
            // otherwise one from an earlier --fps would remain.
            settings.fpsDenominator = 1;
            if (std::sscanf(v, "%d/%d", &settings.fpsNumerator, &settings.fpsDenominator) < 1)
                return Usage();
        } else if (arg == "--frames") {
            // atoi gives 0 for text without a leading number, so the same test turns away words,
            // zero and negative counts.
            if (!value(v) || (frames = std::atoi(v)) < 1)
                return Usage();
        } else if (arg == "--format") {
            if (!value(v))
                return Usage();
            std::string f = v;
            if (f == "420")
                settings.format = ChromaFormat::k420;
            else if (f == "422")
                settings.format = ChromaFormat::k422;
            else if (f == "444")
                settings.format = ChromaFormat::k444;
            else
                return Usage();
        } else if (arg == "--quality") {
            if (!value(v))
                return Usage();
            settings.quality = std::atoi(v);
        } else if (arg == "--keyint") {
            if (!value(v))
                return Usage();
            settings.keyframeInterval = std::atoi(v);
        } else if (arg == "--offset") {
            if (!value(v) || std::sscanf(v, "%d,%d", &settings.pictureX, &settings.pictureY) != 2)
                return Usage();
        } else if (arg == "--audio") {
            settings.withAudio = true;
        } else if (arg == "--pattern") {
            if (!value(v))
                return Usage();
            // Only stored here and checked after the loop, so the last --pattern given wins.
            pattern = v;
        } else if (!arg.empty() && arg[0] != '-' && output.empty()) {
            // The first argument without a leading dash is the output; a second one, like an
            // unknown option, falls through to the usage text.
            output = arg;
        } else {
            return Usage();
        }
    }
    if (output.empty())
        return Usage();

    // Filled only for solid patterns; the drawing loop relies on that and takes a non-empty list
    // as the sign to draw solid pictures.
    std::vector<Rgb> colours;
    Rgb alphaColour;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (pattern.rfind("solid:", 0) == 0) {
        if (!ParseColours(pattern.substr(6), colours))
            return Usage();
    } else if (pattern.rfind("alpha:", 0) == 0) {
        // The pattern checks here and the chain in the drawing loop must name the same patterns: a
        // name accepted here but not handled there would be drawn as the alpha layout.
        if (!ParseColour(pattern.substr(6), alphaColour))
            return Usage();
    } else if (pattern != "quadrants" && pattern != "noise" && pattern != "lantern" &&
               pattern != "fire" && pattern != "dawn" && pattern != "letter") {
        return Usage();
    }

    ClipWriter writer(settings);
    if (!writer.IsValid()) {
        std::fprintf(stderr, "makeclip: these settings cannot be encoded\n");
        return 1;
    }
    const int w = settings.width, h = settings.height;
    for (int i = 0; i < frames; ++i) {
        Picture p;
        // Colours repeat in turn: with two of them, picture 3 takes index 3 % 2 = 1, the second
        // colour.
        if (!colours.empty())
            p = SolidPicture(w, h, colours[static_cast<size_t>(i) % colours.size()]);
        else if (pattern == "quadrants")
            p = QuadrantPicture(w, h);
        else if (pattern == "noise")
            p = NoisePicture(w, h, i);
        else if (pattern == "lantern")
            p = LanternScene(w, h, i, frames);
        else if (pattern == "fire")
            p = HearthFire(w, h, i, frames);
        else if (pattern == "dawn")
            p = DawnScene(w, h, i, frames);
        else if (pattern == "letter")
            p = LetterScene(w, h, i, frames);
        else
            p = AlphaLayoutPicture(w, h, alphaColour);
        // The second argument is the length of a row in bytes: three per pixel with no padding, so
        // 192 for a width of 64.
        if (!writer.AddFrame(p.data(), w * 3)) {
            std::fprintf(stderr, "makeclip: picture %d could not be encoded\n", i);
            return 1;
        }
    }
    std::string bytes = writer.Finish();
    // The clip is held in memory until every picture has been encoded, so a failure in the loop
    // above returns before SaveFile is reached.
    if (!SaveFile(output, bytes)) {
        std::fprintf(stderr, "makeclip: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s: %dx%d, %d pictures, %zu bytes\n", output.c_str(), w, h, frames, bytes.size());
    return 0;
}
