#pragma once

#include <juce_core/juce_core.h>

// A home folder of its own for a plug-in's per-user files: HOME and
// XDG_CONFIG_HOME point into a fresh temporary folder for as long as this lives,
// so a plug-in's settings file lands there and never in the user's own. Set it up
// before the plug-in is loaded.
class SettingsHome
{
public:
    SettingsHome();
    ~SettingsHome();

    juce::File getHome() const          { return home; }
    juce::File getConfigFolder() const  { return home.getChildFile (".config"); }

    // "<config>/Quorvel/<folder>/Settings.txt"; an empty folder name means the
    // maker's folder itself.
    juce::File settingsFile (const juce::String& productFolder) const;
    bool writeSettings (const juce::String& productFolder, const juce::String& text) const;

private:
    juce::File home;
    juce::String previousHome, previousConfig;
    bool hadHome = false, hadConfig = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsHome)
};
