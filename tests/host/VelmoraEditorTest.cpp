// Velmora's editor opened by a host through the built files, in a real window on
// the X server, with the settings file in a temporary home.
#include "EditorWindow.h"
#include "SettingsHome.h"
#include "VelmoraHost.h"

namespace
{
    class VelmoraEditor : public ::testing::TestWithParam<std::string> {};

    void runMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
}

TEST_P (VelmoraEditor, OpensAtBaseSizeAndClosesCleanlyAgainAndAgain)
{
    SettingsHome home;
    auto plugin = velmora::load (GetParam());
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        auto editor = plugin->createEditor();
        ASSERT_NE (editor, nullptr);

        auto window = std::make_unique<EditorWindow> ("Velmora", std::move (editor));
        runMessages (400);   // past a tick of the panel's timer

        ASSERT_NE (window->getEditor(), nullptr);
        EXPECT_EQ (window->getEditor()->getWidth(), 800);
        EXPECT_EQ (window->getEditor()->getHeight(), 146);
        EXPECT_EQ (window->getContentComponent()->getBounds(), window->getLocalBounds());

        window.reset();
        runMessages (50);
    }

    // The panel keeps its size in the temporary home, not in the user's own.
    EXPECT_EQ (home.settingsFile ("Velmora").loadFileAsString(), "0");

    // The instance still works after its editors have gone.
    velmora::setDocument (*plugin, velmora::wrap (velmora::documentText (std::vector<std::string> (18, "1"))));
    EXPECT_EQ (velmora::asText (velmora::documentOf (*plugin)),
               velmora::asText (velmora::wrap (velmora::documentText (std::vector<std::string> (18, "1")))));
}

TEST_P (VelmoraEditor, HostWindowFollowsTheSizeFromTheSettingsFile)
{
    SettingsHome home;
    ASSERT_TRUE (home.writeSettings ("Velmora", "0.5"));

    auto plugin = velmora::load (GetParam());
    ASSERT_NE (plugin, nullptr);

    EditorWindow window ("Velmora", plugin->createEditor());
    runMessages (400);

    ASSERT_NE (window.getEditor(), nullptr);
    EXPECT_EQ (window.getEditor()->getWidth(), 1200);
    EXPECT_EQ (window.getEditor()->getHeight(), 219);
    EXPECT_EQ (window.getWidth(), 1200);
    EXPECT_EQ (window.getHeight(), 219);
}

INSTANTIATE_TEST_SUITE_P (Formats, VelmoraEditor, ::testing::ValuesIn (velmora::formats),
                          [] (const auto& info) { return info.param; });

// The picture of the panel at "M" as the X server shows the host's window, kept
// under the build folder's screenshots/ for a person to look at.
TEST (VelmoraScreenshot, PanelAtMediumSizeFromTheVst3Build)
{
    SettingsHome home;
    ASSERT_TRUE (home.writeSettings ("Velmora", "0.5"));

    auto plugin = velmora::load ("VST3");
    ASSERT_NE (plugin, nullptr);
    EditorWindow window ("Velmora", plugin->createEditor());

    const auto png = juce::File (QUORVEL_BUILD_DIR).getChildFile ("screenshots").getChildFile ("Velmora-M.png");
    ASSERT_TRUE (png.getParentDirectory().createDirectory());

    bool settled = false;
    juce::String error;
    ASSERT_TRUE (saveWindowScreenshot (window, png, 20000, settled, error)) << error;
    EXPECT_TRUE (settled);

    const auto picture = juce::ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 1200);
    EXPECT_EQ (picture.getHeight(), 219);
    std::cout << "screenshot: " << png.getFullPathName() << "\n";
}
