/*
 * Opens the built plug-in files through the hosting code and checks them in two ways. A document
 * round trip converts between the plain document and the VST3 state form with StateForms, so both
 * formats can be compared as the same text. The panel check writes the scale into a temporary
 * settings folder, opens the VST3 editor in a real window and saves a screenshot. It then compares
 * that screenshot, region by region, with the product's photograph stretched to the same size.
 */
#include "PluginFileTestSupport.h"

#include "EditorWindow.h"
#include "SettingsHome.h"
#include "StateForms.h"

#include <cmath>
#include <iostream>

namespace productTests
{
    std::unique_ptr<HostedPlugin> load (const PluginFiles& product, const std::string& format)
    {
        juce::String error;
        // Any format other than "VST3" loads the VST file.
        auto plugin = loadPlugin (juce::File (format == "VST3" ? product.vst3 : product.vst), error);
        // EXPECT rather than ASSERT lets the caller decide what to do; a failed load returns null,
        // and the error text appears in the message.
        EXPECT_NE (plugin, nullptr) << product.name << " " << format << ": " << error;
        return plugin;
    }

    std::string documentOf (HostedPlugin& plugin)
    {
        const auto state = plugin.getState();
        // The VST3 state is unwrapped to its chunk, so text from either format compares equal when
        // the documents match.
        return asText (plugin.getIdentity().format == "VST3" ? StateForms::chunkFromVst3State (state) : state);
    }

    void setDocument (HostedPlugin& plugin, const PluginFiles& product, const juce::MemoryBlock& document)
    {
        if (plugin.getIdentity().format == "VST3")
            plugin.setState (StateForms::vst3StateFromChunk (document, product.code, 0x10003));
        else
            plugin.setState (document);
    }

    void expectDocumentCarried (const PluginFiles& product, const std::string& from, const std::string& to,
                                const juce::MemoryBlock& document)
    {
        auto source = load (product, from);
        auto target = load (product, to);
        ASSERT_TRUE (source != nullptr && target != nullptr);

        // The document must first read back unchanged from the source, and then the source's text
        // must read back unchanged from the target, so a change in either format fails.
        setDocument (*source, product, document);
        const auto written = documentOf (*source);
        EXPECT_EQ (written, asText (document));

        setDocument (*target, product, juce::MemoryBlock (written.data(), written.size()));
        EXPECT_EQ (documentOf (*target), written);
    }

    namespace
    {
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
            // This is the mean absolute difference per colour channel. For example, a 10×10 area
            // where every pixel differs by 30 in red only gives 3000 / 300 = 10.
            return total / (3.0 * area.getWidth() * area.getHeight());
        }
    }

    void expectEveryControlOnItsPlaceAtXL (const PluginFiles& product, const std::string& settingsFolder,
                                           int baseWidth, int baseHeight, const std::vector<ControlPlace>& controls,
                                           bool photographAtXLSize)
    {
        SettingsHome home;
        // Scale "1" gives a panel twice the base size, which the width and height below expect.
        ASSERT_TRUE (home.writeSettings (settingsFolder, "1"));

        auto plugin = load (product, "VST3");
        ASSERT_NE (plugin, nullptr);
        EditorWindow window (product.name, plugin->createEditor());

        const auto png = juce::File (QUORVEL_BUILD_DIR).getChildFile ("screenshots").getChildFile (product.name + "-XL.png");
        ASSERT_TRUE (png.getParentDirectory().createDirectory());
        bool settled = false;
        juce::String error;
        ASSERT_TRUE (saveWindowScreenshot (window, png, 20000, settled, error)) << error;
        std::cout << "screenshot: " << png.getFullPathName() << "\n";

        const int width = 2 * baseWidth, height = 2 * baseHeight;
        const auto picture = juce::ImageFileFormat::loadFrom (png);
        const auto photograph = juce::ImageFileFormat::loadFrom (juce::File (QUORVEL_SOURCE_DIR).getChildFile ("products")
                                    .getChildFile (juce::String (product.name).toLowerCase()).getChildFile ("artwork")
                                    .getChildFile (product.name + "Panel.jpg"));
        ASSERT_TRUE (picture.isValid() && photograph.isValid());
        // The doubled table rectangles only line up with screenshot pixels at exactly this size.
        ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (width, height));
        if (photographAtXLSize)
            ASSERT_EQ (photograph.getBounds(), picture.getBounds());

        // The photograph as the editor draws it into the panel.
        juce::Image photo (juce::Image::RGB, width, height, true);
        {
            juce::Graphics g (photo);
            // The whole photograph is stretched into width×height regardless of its own
            // proportions, so a photograph of another shape is squeezed the same way.
            g.drawImage (photograph, 0, 0, width, height, 0, 0, photograph.getWidth(), photograph.getHeight(), false);
        }

        juce::RectangleList<int> drawn;
        for (const auto& control : controls)
        {
            // Table rectangles are in base-size pixels. Orbanth2's Timing knob at (140, 15, 63,
            // 63) becomes (280, 30, 126, 126).
            const auto area = control.area * 2;
            drawn.add (area);
            // The area shrinks by a quarter of its width on every side, so 126×126 becomes 64×64.
            // This keeps the test to the middle, where a drawn strip should differ by more than 8.
            EXPECT_GT (meanDifference (picture, photo, area.reduced (area.getWidth() / 4)), 8.0)
                << control.name << " shows no strip at its place";
        }

        // Bands of the panel where no control lies.
        juce::RectangleList<int> rest (picture.getBounds());
        // The subtraction leaves rectangles covering everything outside the controls. Bands
        // thinner than 8 pixels are skipped, and the rest must stay within a mean difference of 3.
        rest.subtract (drawn);
        for (const auto& band : rest)
            if (band.getWidth() >= 8 && band.getHeight() >= 8)
                EXPECT_LT (meanDifference (picture, photo, band), 3.0) << "something drawn at " << band.toString();
    }
}
