/*
 * Splits script text into the command list that RunList works through, and reads the times given
 * to commands such as DELAY. Words end at a space or a semicolon only, so a tab or line break
 * stays part of its word. A leading '#' marks a command after which the run stops.
 */
#include "game/DelayTime.h"
#include "game/Player.h"

#include "base/FileUtil.h"
#include "base/Random.h"

namespace Kite {

bool Player::ParseCommands(const char* text, CommandList& list)
{
    list.clear();
    // Null text gives false and an empty list; empty text gives true and an empty list.
    return text ? ParseCommands(std::string_view(text), list) : false;
}

bool Player::ParseCommands(std::string_view text, CommandList& list)
{
    list.clear();
    auto isSeparator = [](char c) { return c == ' ' || c == ';'; };
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        if (i >= text.size())
            break;
        size_t end = i;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        std::string_view word = text.substr(i, end - i);
        i = end;

        ScriptCommand& command = list.emplace_back();
        // The word has at least one character here, so front() is valid. A lone '#' becomes an
        // empty word, stored as "=".
        if (word.front() == '#') {
            command.bStop = true;
            word.remove_prefix(1);
        }
        // Only the first '=' divides: "#SHOW=a=b" gives the stop mark, keyword SHOW and argument
        // "a=b".
        const size_t equals = word.find('=');
        const std::string_view keyword = word.substr(0, equals);
        const std::string_view argument = equals == std::string_view::npos ? std::string_view() : word.substr(equals + 1);
        command.mCode = CommandCodeFromKeyword(keyword);
        if (command.mCode != 0) {
            command.mArgument.assign(argument);
        } else {
            // A plain word keeps its whole text so that the executor can
            // split it again; a word without '=' gets an empty value.
            command.mArgument.reserve(keyword.size() + 1 + argument.size());
            command.mArgument.assign(keyword);
            command.mArgument += '=';
            command.mArgument.append(argument);
        }
    }
    return true;
}

float ParseDelayTime(std::string_view text)
{
    if (text.substr(0, 3) == "RND") {
        // A missing or non-digit character counts as 0.
        auto digit = [&text](size_t at) {
            return at < text.size() && text[at] >= '0' && text[at] <= '9' ? static_cast<float>(text[at] - '0') : 0.0f;
        };
        float a = digit(3);
        const float b = digit(4);
        if (a == 0)
            a = 0.5f;
        const int r = Rand();
        // The fraction runs from 0 to 254/255, so b itself is not reached: "RND25" gives 2 up to
        // just under 5, "RND05" starts at 0.5, and "RND3" runs from 3 down towards 0.
        return a + static_cast<float>(r % 255) / 255.0f * (b - a);
    }
    return ParseFloat(text);
}

} // namespace Kite
