#pragma once

#include <string>

// Where per-user settings live, and how paths are joined, on this platform. Paths
// are UTF-8 text.
namespace SettingsFolder
{
    // The user's roaming application-data folder; false when the system cannot say.
    bool findRoamingFolder (std::string& path);

    // Joins one element to the path; an empty element leaves the path unchanged.
    void appendElement (std::string& path, const std::string& element);
}
