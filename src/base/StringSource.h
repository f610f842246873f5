#pragma once
#include "base/Installable.h"

#include <string>

namespace Kite {

// The application's string table and language, for the layers below it.
// The running game may set strings too (a command word with a value).
class StringSource : public Installable<StringSource> {
public:
    // The value of a key (compared exactly), null when the key is missing.
    virtual const std::string* FindString(const std::string& key) const = 0;
    // Sets a key's value (compared exactly), adding the key when missing.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // The language folder ("LOCALE", default "en") of localised data.
    virtual const std::string& GetLanguage() const = 0;

    // The value of a key, empty when it is missing.
    std::string GetString(const std::string& key) const
    {
        const std::string* value = FindString(key);
        return value ? *value : std::string();
    }
};

// The value from the installed string table; empty without one.
std::string GetAppString(const std::string& key);

} // namespace Kite
