/*
 * Keeps a puzzle's reports in lists and answers its requests from test data, with an empty string
 * for an unknown key and a null image when there is no application.
 */
#include "RecordingHost.h"

#include "app/AppBase.h"
#include "graphics/Image.h"

void RecordingHost::FireAction(const std::string& action)
{
    // Recorded before the callback, so onFire already finds the action in the list.
    fired.push_back(action);
    if (onFire)
        onFire(action);
}

std::string RecordingHost::GetString(const std::string& key)
{
    auto it = strings.find(key);
    return it == strings.end() ? std::string() : it->second;
}

std::unique_ptr<Kite::Image> RecordingHost::LoadImage(const std::string& path)
{
    imagesAsked.push_back(path);
    return std::unique_ptr<Kite::Image>(gAppBase ? gAppBase->GetImage(path) : nullptr);
}
