#pragma once
#include <fstream>
#include <sstream>
#include <string>

// The number of screens the sample game lists in its res.xml (every
// script but "main", the global items), so that the sample's tests follow
// the list as screens are added.
inline int SampleScreenCount()
{
    std::ifstream file(std::string(KITE_GAME_SOURCE_DIR) + "/data/xml/res.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string list = text.str();
    const std::string entry = "<script name=\"", main = entry + "main\"";
    int count = 0;
    for (size_t at = list.find(entry); at != std::string::npos; at = list.find(entry, at + 1))
        if (list.compare(at, main.size(), main) != 0)
            ++count;
    return count;
}
