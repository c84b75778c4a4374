// The hostile state documents handed to the built plug-in files through the test
// host, one process per document, as a host restores a session: the host must end
// normally and the plug-in keep the state it had before the load.
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <sys/wait.h>

namespace
{
    struct Build
    {
        const char* product;
        const char* format;
        const char* file;
    };

    const Build builds[] {
        { "Velmora", "VST3", VELMORA_VST3 }, { "Velmora", "VST", VELMORA_VST },
        { "Drosk", "VST3", DROSK_VST3 },     { "Drosk", "VST", DROSK_VST },
    };

    // The test host's exit status; false if it ended by a signal.
    bool runHost (const juce::StringArray& arguments, int& status, juce::String& output)
    {
        const auto log = juce::File::createTempFile ("log");
        juce::StringArray quoted;
        quoted.add (juce::String (QUORVEL_TESTHOST).quoted());
        for (const auto& a : arguments)
            quoted.add (a.quoted());
        const auto result = std::system ((quoted.joinIntoString (" ") + " >" + log.getFullPathName().quoted() + " 2>&1").toRawUTF8());
        output = log.loadFileAsString();
        log.deleteFile();
        if (result == -1 || ! WIFEXITED (result))
            return false;
        status = WEXITSTATUS (result);
        return true;
    }

    juce::MemoryBlock savedState (const Build& build, const juce::StringArray& before)
    {
        const auto saved = juce::File::createTempFile ("state");
        auto arguments = juce::StringArray (build.file);
        arguments.addArray (before);
        arguments.addArray ({ "--save-state", saved.getFullPathName() });

        int status = -1;
        juce::String output;
        const bool exited = runHost (arguments, status, output);
        EXPECT_TRUE (exited) << "the host ended by a signal:\n" << output;
        EXPECT_EQ (status, 0) << output;

        juce::MemoryBlock state;
        saved.loadFileAsData (state);
        saved.deleteFile();
        return state;
    }
}

TEST (HostileStateFiles, LeaveTheFreshStateAndTheHostAlive)
{
    const juce::File folder (QUORVEL_SOURCE_DIR "/tests/fuzz/hostile-states");
    const auto documents = folder.findChildFiles (juce::File::findFiles, false, "*.state");
    ASSERT_GE (documents.size(), 5);

    for (const auto& build : builds)
    {
        SCOPED_TRACE (std::string (build.product) + " " + build.format);
        const auto fresh = savedState (build, {});
        ASSERT_GT (fresh.getSize(), 8u);

        for (const auto& document : documents)
        {
            SCOPED_TRACE (document.getFileName().toStdString());
            EXPECT_EQ (savedState (build, { "--load-state", document.getFullPathName() }), fresh);
        }
    }
}
