// The one settings file of Orbanth2 and Falder, both with an empty product name:
// "Settings.txt" directly in the maker folder, written by Orbanth2's layout and only
// read by Falder's. Both products' editors run in this one process against one
// temporary home, as two plug-ins of one user would.
#include "ProductTestSupport.h"

#include "FalderAudioProcessor.h"
#include "Orbanth2AudioProcessor.h"

namespace
{
    class SharedSettings : public ::testing::Test
    {
    protected:
        SettingsHome home;

        std::string sharedFile() const { return home.readSettings (""); }

        static void choose (OpenPanel& panel, int item)
        {
            PluginMouseListener::applyMenuChoice (item, panel.state());
        }

        static bool opensAt (OpenPanel& panel, int width, int height)
        {
            return pumpUntil ([&] { return panel.editor().getLocalBounds() == juce::Rectangle<int> (width, height); });
        }

        // Nothing but the shared file in the maker folder: no product folder.
        std::vector<juce::String> makerFolderEntries() const
        {
            std::vector<juce::String> names;
            for (const auto& entry : home.settingsFile ("").getParentDirectory().findChildFiles (
                     juce::File::findFilesAndDirectories, false))
                names.push_back (entry.getFileName());
            return names;
        }
    };

    std::unique_ptr<PanelAudioProcessor> orbanth2() { return std::make_unique<Orbanth2AudioProcessor>(); }
    std::unique_ptr<PanelAudioProcessor> falder()   { return std::make_unique<FalderAudioProcessor>(); }
}

TEST_F (SharedSettings, BothOpenAtTheScaleInTheMakerFolder)
{
    home.writeSettings ("", "0.5");

    OpenPanel o (orbanth2());
    OpenPanel f (falder());
    EXPECT_TRUE (opensAt (o, 1200, 219));
    EXPECT_TRUE (opensAt (f, 1200, 328));

    EXPECT_EQ (makerFolderEntries(), std::vector<juce::String> { "Settings.txt" });
}

TEST_F (SharedSettings, OrbanthWritesWhatANewFalderOpensAt)
{
    {
        OpenPanel o (orbanth2());
        EXPECT_EQ (sharedFile(), "0") << "its first layout writes the file";
        choose (o, PluginMouseListener::sizeL);
        ASSERT_TRUE (opensAt (o, 1400, 255));
        EXPECT_EQ (sharedFile(), "0.75");
    }

    OpenPanel f (falder());
    EXPECT_TRUE (opensAt (f, 1400, 383));
    EXPECT_EQ (makerFolderEntries(), std::vector<juce::String> { "Settings.txt" });
}

TEST_F (SharedSettings, FalderNeverWritesTheFile)
{
    {
        OpenPanel f (falder());
        ASSERT_TRUE (opensAt (f, 800, 219));
        choose (f, PluginMouseListener::sizeL);
        ASSERT_TRUE (opensAt (f, 1400, 383));
    }
    EXPECT_FALSE (home.settingsFile ("").exists()) << "not even created by a layout";

    home.writeSettings ("", "0.5");
    OpenPanel f (falder());
    ASSERT_TRUE (opensAt (f, 1200, 328));
    choose (f, PluginMouseListener::sizeL);
    ASSERT_TRUE (opensAt (f, 1400, 383));
    EXPECT_EQ (sharedFile(), "0.5");

    // A new Orbanth2 still opens at the scale the file holds.
    OpenPanel o (orbanth2());
    EXPECT_TRUE (opensAt (o, 1200, 219));
}

TEST_F (SharedSettings, ZeroWrittenByOrbanthIsIgnoredByTheReader)
{
    home.writeSettings ("", "0.75");
    auto falderInstance = falder();
    auto* falderProcessor = falderInstance.get();
    OpenPanel f (std::move (falderInstance));
    ASSERT_TRUE (opensAt (f, 1400, 383));
    f.closeEditor();

    {
        OpenPanel o (orbanth2());
        ASSERT_TRUE (opensAt (o, 1400, 255));
        choose (o, PluginMouseListener::sizeXS);
        ASSERT_TRUE (opensAt (o, 800, 146));
        EXPECT_EQ (sharedFile(), "0");
    }

    // The reopened Falder keeps the scale its instance has; a new one starts at 0.
    f.openEditor();
    EXPECT_TRUE (opensAt (f, 1400, 383));
    EXPECT_EQ (falderProcessor->getPanelState()->getScale(), 0.75f);

    OpenPanel fresh (falder());
    EXPECT_TRUE (opensAt (fresh, 800, 219));
    EXPECT_EQ (makerFolderEntries(), std::vector<juce::String> { "Settings.txt" });
}
