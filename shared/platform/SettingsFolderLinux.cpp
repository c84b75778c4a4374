#include "SettingsFolder.h"

#include <juce_core/juce_core.h>

namespace SettingsFolder
{
    bool findRoamingFolder (std::string& path)
    {
        // $XDG_CONFIG_HOME, or ~/.config
        const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
        if (folder.getFullPathName().isEmpty())
            return false;

        path = folder.getFullPathName().toStdString();
        return true;
    }

    void appendElement (std::string& path, const std::string& element)
    {
        if (element.empty())
            return;

        if (path.empty() || path.back() != '/')
            path += '/';

        path += element;
    }
}
