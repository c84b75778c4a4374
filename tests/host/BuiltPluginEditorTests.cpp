// Every built plug-in file's editor opened by a host in a real window on the X
// server, with the settings file in a temporary home: its size on screen, and at
// "XL" the photograph with a film strip over every control of the product's table.
#include "BuiltPlugins.h"

#include "EditorWindow.h"
#include "SettingsHome.h"
#include "Waits.h"

#include <cmath>
#include <iostream>

namespace
{
    class BuiltEditor : public ::testing::TestWithParam<BuiltFile> {};

    double meanDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        double total = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                total += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                         + std::abs (p.getBlue() - q.getBlue());
            }
        return total / (3.0 * area.getWidth() * area.getHeight());
    }

    juce::Image photographOf (const BuiltFile& build)
    {
        return juce::ImageFileFormat::loadFrom (juce::File (QUORVEL_SOURCE_DIR).getChildFile ("products")
                   .getChildFile (juce::String (build.name).toLowerCase()).getChildFile ("artwork")
                   .getChildFile (juce::String (build.name) + "Panel.jpg"));
    }

    // Every control's rectangle of the table, at scale 0, with its name.
    std::vector<std::pair<std::string, juce::Rectangle<int>>> controlsOf (const PanelTable& table)
    {
        std::vector<std::pair<std::string, juce::Rectangle<int>>> controls;
        for (int i = 0; i < table.knobCount; ++i)
            controls.push_back ({ table.knobs[i].name, { table.knobs[i].x, table.knobs[i].y, table.knobs[i].w, table.knobs[i].h } });
        for (int j = 0; j < table.switchCount; ++j)
            controls.push_back ({ table.switches[j].name,
                                  { table.switches[j].x, table.switches[j].y, table.switches[j].w, table.switches[j].h } });
        return controls;
    }

    // Opens at the base size with a fresh settings file, again and again.
    void expectOpensAtBaseSizeAndClosesCleanly (const BuiltFile& build, const SettingsHome& home)
    {
        auto plugin = load (build);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->hasEditor());
        const juce::Rectangle<int> base (build.table.baseWidth, build.table.baseHeight);

        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE ("round " + std::to_string (round));
            auto editor = plugin->createEditor();
            ASSERT_NE (editor, nullptr);

            auto window = std::make_unique<EditorWindow> (build.name, std::move (editor));
            pumpFor (400);   // past a tick of the panel's timer

            ASSERT_NE (window->getEditor(), nullptr);
            EXPECT_EQ (window->getEditor()->getLocalBounds(), base);
            EXPECT_EQ (window->getContentComponent()->getBounds(), window->getLocalBounds());

            window.reset();
            pumpFor (50);
        }

        // The panel keeps its size in the temporary home, not in the user's own.
        const auto settings = home.settingsFile (build.table.productName);
        if (build.writesSettings)
            EXPECT_EQ (home.readSettings (build.table.productName), "0");
        else
            EXPECT_FALSE (settings.exists());

        // The instance still works after its editors have gone.
        const auto document = documentFor (build, std::vector<std::string> (elementNames (build.table).size(), "1"));
        setDocument (*plugin, build, document);
        EXPECT_EQ (asText (documentOf (*plugin)), asText (document));
    }

    // At "XL" (the settings file says 1) the panel is the photograph drawn into twice
    // the base size (Falder's, one row taller, squeezed by that row) with a film strip
    // over every control: each control's place must differ from the photograph, the
    // rest not. The picture is kept under the build folder's screenshots/ for a person.
    void expectEveryControlOnItsPlaceAtXL (const BuiltFile& build, const SettingsHome& home)
    {
        ASSERT_TRUE (home.writeSettings (build.table.productName, "1"));

        auto plugin = load (build);
        ASSERT_NE (plugin, nullptr);
        EditorWindow window (build.name, plugin->createEditor());

        const auto png = juce::File (QUORVEL_BUILD_DIR).getChildFile ("screenshots").getChildFile (build.build + "-XL.png");
        ASSERT_TRUE (png.getParentDirectory().createDirectory());
        bool settled = false;
        juce::String error;
        ASSERT_TRUE (saveWindowScreenshot (window, png, 20000, settled, error)) << error;
        EXPECT_TRUE (settled);
        std::cout << "screenshot: " << png.getFullPathName() << "\n";

        // The host's window follows the editor.
        const juce::Rectangle<int> xl (2 * build.table.baseWidth, 2 * build.table.baseHeight);
        ASSERT_NE (window.getEditor(), nullptr);
        EXPECT_EQ (window.getEditor()->getLocalBounds(), xl);
        EXPECT_EQ (window.getLocalBounds(), xl);

        const auto picture = juce::ImageFileFormat::loadFrom (png);
        const auto photograph = photographOf (build);
        ASSERT_TRUE (picture.isValid() && photograph.isValid());
        ASSERT_EQ (picture.getBounds(), xl);

        // The photograph as the editor draws it into the panel.
        juce::Image photo (juce::Image::RGB, xl.getWidth(), xl.getHeight(), true);
        {
            juce::Graphics g (photo);
            g.drawImage (photograph, 0, 0, xl.getWidth(), xl.getHeight(), 0, 0, photograph.getWidth(), photograph.getHeight(), false);
        }

        juce::RectangleList<int> drawn;
        for (const auto& [name, place] : controlsOf (build.table))
        {
            const auto area = place * 2;
            drawn.add (area);
            EXPECT_GT (meanDifference (picture, photo, area.reduced (area.getWidth() / 4)), 8.0)
                << name << " shows no strip at its place";
        }

        // Bands of the panel where no control lies.
        juce::RectangleList<int> rest (picture.getBounds());
        rest.subtract (drawn);
        for (const auto& band : rest)
            if (band.getWidth() >= 8 && band.getHeight() >= 8)
                EXPECT_LT (meanDifference (picture, photo, band), 3.0) << "something drawn at " << band.toString();
    }
}

TEST_P (BuiltEditor, OpensAndClosesAtBaseSizeThenShowsXLFromTheSettingsFile)
{
    const auto& build = GetParam();
    SettingsHome home;
    expectOpensAtBaseSizeAndClosesCleanly (build, home);
    if (! HasFatalFailure())
        expectEveryControlOnItsPlaceAtXL (build, home);
}

INSTANTIATE_TEST_SUITE_P (Builds, BuiltEditor, ::testing::ValuesIn (builtFiles()), BuildName());
