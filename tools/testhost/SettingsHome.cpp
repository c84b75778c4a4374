/*
 * Gives a plug-in a temporary home. The constructor picks a not-yet-existing folder in the
 * temporary directory, creates its configuration folder, saves the current HOME and
 * XDG_CONFIG_HOME and points both into the new folder. The destructor puts back the saved values,
 * or unsets those that were absent, and then deletes the folder. settingsFile and writeSettings
 * build the path of the Quorvel Settings.txt under the configuration folder and fill it.
 */
#include "SettingsHome.h"

#include <cstdlib>

namespace
{
    // Leaves value untouched and returns false when the variable is unset, so an unset variable
    // and one set to an empty string stay distinct on restore.
    bool readVariable (const char* name, juce::String& value)
    {
        if (const char* v = std::getenv (name))
        {
            value = v;
            return true;
        }

        return false;
    }

    void restoreVariable (const char* name, bool had, const juce::String& value)
    {
        if (had)
            setenv (name, value.toRawUTF8(), 1);
        else
            unsetenv (name);
    }
}

SettingsHome::SettingsHome()
    : home (juce::File::getSpecialLocation (juce::File::tempDirectory)
                .getNonexistentChildFile ("quorvel-home", {}, false))
{
    getConfigFolder().createDirectory();

    // Both are read before setenv overwrites them; reading them afterwards would restore the
    // temporary paths.
    hadHome = readVariable ("HOME", previousHome);
    hadConfig = readVariable ("XDG_CONFIG_HOME", previousConfig);
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", getConfigFolder().getFullPathName().toRawUTF8(), 1);
}

SettingsHome::~SettingsHome()
{
    restoreVariable ("HOME", hadHome, previousHome);
    restoreVariable ("XDG_CONFIG_HOME", hadConfig, previousConfig);
    home.deleteRecursively();
}

juce::File SettingsHome::settingsFile (const juce::String& productFolder) const
{
    auto folder = getConfigFolder().getChildFile ("Quorvel");
    if (productFolder.isNotEmpty())
        folder = folder.getChildFile (productFolder);

    return folder.getChildFile ("Settings.txt");
}

bool SettingsHome::writeSettings (const juce::String& productFolder, const juce::String& text) const
{
    const auto file = settingsFile (productFolder);
    // The && stops before writing when the folder cannot be made; with a null line-ending
    // argument, JUCE writes the text's line endings unchanged.
    return file.getParentDirectory().createDirectory() && file.replaceWithText (text, false, false, nullptr);
}
