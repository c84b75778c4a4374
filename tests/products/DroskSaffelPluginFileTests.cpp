// The built Drosk and Saffel plug-in files loaded through JUCE's hosting code: a
// document from one build loads in the other, Drosk's builds read the 32-bit
// build's form too, and a picture of each panel as the X server shows it.
#include "EditorWindow.h"
#include "HostedPlugin.h"
#include "SettingsHome.h"
#include "StateForms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct Rect { int x, y, w, h; };

    struct Product
    {
        std::string name;
        const char* vst3;
        const char* vst;
        juce::int32 code;
        std::vector<std::string> elements;
        int width, height;                  // at scale 0
        std::vector<Rect> controls;         // knobs and switches at scale 0
    };

    const Product drosk {
        "Drosk", DROSK_VST3, DROSK_VST, 0x46683561,
        { "InputL", "AttackL", "OutputL", "ReleaseL", "AttackR", "InputR", "ReleaseR", "OutputR",
          "BypassL", "LowCutL", "Link", "LowCutR", "BypassR" },
        800, 219,
        { { 75, 36, 60, 60 }, { 166, 20, 60, 60 }, { 75, 132, 60, 60 }, { 166, 149, 60, 60 },
          { 568, 20, 60, 60 }, { 659, 36, 60, 60 }, { 569, 149, 60, 60 }, { 660, 132, 60, 60 },
          { 166, 83, 60, 60 }, { 240, 155, 60, 60 }, { 293, 155, 60, 60 }, { 500, 155, 60, 60 },
          { 569, 83, 60, 60 } }
    };

    const Product saffel {
        "Saffel", SAFFEL_VST3, SAFFEL_VST, 0x4A7A6273,
        { "LowBoost", "LowFreq", "HighFreq", "HighBoost", "Output", "Threshold", "Attack", "Release", "Ratio",
          "Bypass", "SidechainLowcut", "Comp-Eq" },
        800, 146,
        { { 119, 13, 60, 60 }, { 210, 13, 60, 60 }, { 301, 13, 60, 60 }, { 392, 13, 60, 60 },
          { 481, 15, 60, 60 }, { 162, 77, 60, 60 }, { 256, 75, 60, 60 }, { 346, 75, 60, 60 },
          { 439, 75, 60, 60 }, { 50, 12, 60, 60 }, { 53, 74, 60, 60 }, { 83, 74, 60, 60 } }
    };

    const Product& productNamed (const std::string& name) { return name == "Drosk" ? drosk : saffel; }

    std::unique_ptr<HostedPlugin> load (const Product& product, const std::string& format)
    {
        juce::String error;
        auto plugin = loadPlugin (juce::File (format == "VST3" ? product.vst3 : product.vst), error);
        EXPECT_NE (plugin, nullptr) << product.name << " " << format << ": " << error;
        return plugin;
    }

    std::string documentText (const Product& product, const std::vector<std::string>& values, bool withDeclaration)
    {
        std::string text = withDeclaration ? R"(<?xml version="1.0" encoding="UTF-8"?> )" : "";
        text += "<Root>";
        for (size_t i = 0; i < product.elements.size(); ++i)
            text += "<" + product.elements[i] + ">" + values[i] + "</" + product.elements[i] + ">";
        return text + "</Root>";
    }

    juce::MemoryBlock wrap (const std::string& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    std::string asText (const juce::MemoryBlock& block)
    {
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    // The document as the build's host keeps it: the VST 2.4 chunk is the document;
    // the VST3 state wraps it.
    std::string documentOf (HostedPlugin& plugin)
    {
        const auto state = plugin.getState();
        return asText (plugin.getIdentity().format == "VST3" ? StateForms::chunkFromVst3State (state) : state);
    }

    void setDocument (HostedPlugin& plugin, const Product& product, const juce::MemoryBlock& document)
    {
        if (plugin.getIdentity().format == "VST3")
            plugin.setState (StateForms::vst3StateFromChunk (document, product.code, 0x10003));
        else
            plugin.setState (document);
    }

    // Values of the kinds a panel stores: knobs anywhere in their range, switches
    // 0, 0.5 or 1.
    std::vector<std::string> sampleValues (const Product& product)
    {
        const char* const knobTexts[] = { "0.5", "1", "2.75", "0.333333", "10", "7.5", "0.25", "3", "0.2" };
        const char* const switchTexts[] = { "1", "0.5", "0", "1", "0.5" };
        const size_t switches = product.controls.size() - (product.name == "Drosk" ? 8 : 9);
        const size_t knobs = product.elements.size() - switches;

        std::vector<std::string> values;
        for (size_t i = 0; i < knobs; ++i)
            values.push_back (knobTexts[i]);
        for (size_t j = 0; j < switches; ++j)
            values.push_back (switchTexts[j]);
        return values;
    }

    struct Crossing
    {
        std::string product, from, to;
    };

    class CrossBuildState : public ::testing::TestWithParam<Crossing> {};
}

TEST_P (CrossBuildState, ADocumentFromOneBuildLoadsInTheOther)
{
    const auto& product = productNamed (GetParam().product);
    auto source = load (product, GetParam().from);
    auto target = load (product, GetParam().to);
    ASSERT_TRUE (source != nullptr && target != nullptr);

    const auto values = sampleValues (product);
    setDocument (*source, product, wrap (documentText (product, values, true)));
    const auto written = documentOf (*source);
    ASSERT_EQ (written, asText (wrap (documentText (product, values, true))));

    setDocument (*target, product, juce::MemoryBlock (written.data(), written.size()));
    EXPECT_EQ (documentOf (*target), written);
}

INSTANTIATE_TEST_SUITE_P (Builds, CrossBuildState,
                          ::testing::Values (Crossing { "Drosk", "VST3", "VST" }, Crossing { "Drosk", "VST", "VST3" },
                                             Crossing { "Saffel", "VST3", "VST" }, Crossing { "Saffel", "VST", "VST3" }),
                          [] (const auto& info) { return info.param.product + "_" + info.param.from + "_to_" + info.param.to; });

// The 32-bit build writes no XML declaration; both forms load in every build, which
// writes its own form (with the declaration) back.
TEST (DroskBuilds, ReadBothDocumentForms)
{
    const auto values = sampleValues (drosk);
    for (const std::string format : { "VST3", "VST" })
    {
        for (const bool declared : { false, true })
        {
            SCOPED_TRACE (format + (declared ? " with declaration" : " without declaration"));
            auto plugin = load (drosk, format);
            ASSERT_NE (plugin, nullptr);
            setDocument (*plugin, drosk, wrap (documentText (drosk, values, declared)));
            EXPECT_EQ (documentOf (*plugin), asText (wrap (documentText (drosk, values, true))));
        }
    }
}

namespace
{
    class PanelPicture : public ::testing::TestWithParam<std::string> {};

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
}

// At "XL" the photograph is drawn at its own pixel size, so the picture equals the
// photograph except where a control's film strip is drawn over it: every control
// rectangle must differ from the photograph, and the rest must not.
TEST_P (PanelPicture, EveryControlOnItsPlaceFromTheVst3Build)
{
    const auto& product = productNamed (GetParam());
    SettingsHome home;
    ASSERT_TRUE (home.writeSettings (product.name, "1"));

    auto plugin = load (product, "VST3");
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (product.name, plugin->createEditor());

    const auto png = juce::File (QUORVEL_BUILD_DIR).getChildFile ("screenshots").getChildFile (product.name + "-XL.png");
    ASSERT_TRUE (png.getParentDirectory().createDirectory());
    bool settled = false;
    juce::String error;
    ASSERT_TRUE (saveWindowScreenshot (window, png, 20000, settled, error)) << error;
    std::cout << "screenshot: " << png.getFullPathName() << "\n";

    const auto picture = juce::ImageFileFormat::loadFrom (png);
    const auto photo = juce::ImageFileFormat::loadFrom (juce::File (QUORVEL_SOURCE_DIR).getChildFile ("products")
                           .getChildFile (juce::String (product.name).toLowerCase()).getChildFile ("artwork")
                           .getChildFile (product.name + "Panel.jpg"));
    ASSERT_TRUE (picture.isValid() && photo.isValid());
    ASSERT_EQ (picture.getWidth(), 2 * product.width);
    ASSERT_EQ (picture.getHeight(), 2 * product.height);
    ASSERT_EQ (photo.getBounds(), picture.getBounds());

    juce::RectangleList<int> controls;
    for (size_t c = 0; c < product.controls.size(); ++c)
    {
        const auto& r = product.controls[c];
        const juce::Rectangle<int> area (2 * r.x, 2 * r.y, 2 * r.w, 2 * r.h);
        controls.add (area);
        EXPECT_GT (meanDifference (picture, photo, area.reduced (area.getWidth() / 4)), 8.0)
            << product.elements[c] << " shows no strip at its place";
    }

    // Bands of the panel where no control lies.
    juce::RectangleList<int> rest (picture.getBounds());
    rest.subtract (controls);
    for (const auto& band : rest)
        if (band.getWidth() >= 8 && band.getHeight() >= 8)
            EXPECT_LT (meanDifference (picture, photo, band), 3.0) << "something drawn at " << band.toString();
}

INSTANTIATE_TEST_SUITE_P (Products, PanelPicture, ::testing::Values ("Drosk", "Saffel"),
                          [] (const auto& info) { return info.param; });
