#pragma once
#include <string>

// The resource list "properties/resources.xml" (placeholder).
class ResourceRegistry {
public:
    bool Load(const std::string&) { return false; }
};
