#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

// A home folder of its own for a plug-in's per-user files: HOME and
// XDG_CONFIG_HOME point into a fresh temporary folder for as long as this lives,
// so a plug-in's settings file lands there and never in the user's own. Set it up
// before the plug-in is loaded. The test host and the tests use it alike; it is
// all inline so that either JUCE build (the plug-ins' or the hosting one) takes it.
class SettingsHome
{
public:
    // The configuration folder is "<home>/<configFolderName>"; a name other than
    // ".config" keeps XDG_CONFIG_HOME apart from "<home>/.config".
    explicit SettingsHome (const juce::String& configFolderName = ".config")
        : home (makeFreshFolder()),
          config (home.getChildFile (configFolderName))
    {
        config.createDirectory();

        hadHome = readVariable ("HOME", previousHome);
        hadConfig = readVariable ("XDG_CONFIG_HOME", previousConfig);
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);
    }

    ~SettingsHome()
    {
        restoreVariable ("HOME", hadHome, previousHome);
        restoreVariable ("XDG_CONFIG_HOME", hadConfig, previousConfig);
        home.setReadOnly (false, true);   // a test may have locked part of it
        home.deleteRecursively();
    }

    juce::File getHome() const          { return home; }
    juce::File getConfigFolder() const  { return config; }

    // "<config>/Quorvel/<folder>/Settings.txt"; an empty folder name means the
    // maker's folder itself.
    juce::File settingsFile (const juce::String& productFolder) const
    {
        auto folder = config.getChildFile ("Quorvel");
        if (productFolder.isNotEmpty())
            folder = folder.getChildFile (productFolder);
        return folder.getChildFile ("Settings.txt");
    }

    // The bytes as given, folders made as needed.
    bool writeSettings (const juce::String& productFolder, const std::string& bytes) const
    {
        const auto file = settingsFile (productFolder);
        return file.getParentDirectory().createDirectory() && file.replaceWithData (bytes.data(), bytes.size());
    }

    // Empty when there is no file.
    std::string readSettings (const juce::String& productFolder) const
    {
        juce::MemoryBlock bytes;
        if (! settingsFile (productFolder).loadFileAsData (bytes))
            return {};
        return bytes.toString().toStdString();
    }

private:
    // Made in one step: tests run in parallel processes, and a name that was free
    // when one looked can be taken by another before it is made.
    static juce::File makeFreshFolder()
    {
        auto pattern = parentFolder().getChildFile ("quorvel-home-XXXXXX").getFullPathName().toStdString();
        if (::mkdtemp (pattern.data()) != nullptr)
            return juce::File (pattern);
        return parentFolder().getNonexistentChildFile ("quorvel-home", {}, false);
    }

    // Inside the run's own temporary folder when the test script gives one.
    static juce::File parentFolder()
    {
        if (const char* runHome = std::getenv ("QUORVEL_TEST_HOME"))
            return juce::File (runHome);
        return juce::File::getSpecialLocation (juce::File::tempDirectory);
    }

    static bool readVariable (const char* name, juce::String& value)
    {
        const char* v = std::getenv (name);
        if (v != nullptr)
            value = v;
        return v != nullptr;
    }

    static void restoreVariable (const char* name, bool had, const juce::String& value)
    {
        if (had)
            setenv (name, value.toRawUTF8(), 1);
        else
            unsetenv (name);
    }

    juce::File home, config;
    juce::String previousHome, previousConfig;
    bool hadHome = false, hadConfig = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsHome)
};
