/*
 * Finds the per-user settings folder on Linux and joins path elements with '/'. findRoamingFolder
 * takes an absolute $XDG_CONFIG_HOME first and otherwise JUCE's application-data directory.
 */
#include "SettingsFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace SettingsFolder
{
    bool findRoamingFolder (std::string& path)
    {
        // JUCE's userApplicationDataDirectory ignores $XDG_CONFIG_HOME; the base
        // directory rules say an absolute value of it wins over ~/.config.
        if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        {
            path = xdg;
            return true;
        }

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

        // A separator is added only when missing, so "/a" and "/a/" both join "b" into "/a/b".
        if (path.empty() || path.back() != '/')
            path += '/';

        path += element;
    }
}
