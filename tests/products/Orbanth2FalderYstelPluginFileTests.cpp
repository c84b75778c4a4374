// The built Orbanth2, Falder and Ystel plug-in files loaded through JUCE's hosting
// code: the identity hosts read, a document carried from one build to the other,
// and the panel of each VST3 build as the X server shows it at "XL", every control
// where its table puts it.
#include "EditorWindow.h"
#include "HostedPlugin.h"
#include "SettingsHome.h"
#include "StateForms.h"

#include "FalderPanel.h"
#include "Orbanth2Panel.h"
#include "YstelPanel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct Product
    {
        std::string name;
        const char* vst3;
        const char* vst;
        juce::int32 code;
        const char* componentId;
        const PanelTable& table;
    };

    const Product products[] = {
        { "Orbanth2", ORBANTH2_VST3, ORBANTH2_VST, 0x4D713265, "5653544D7132656F7262616E74683200", orbanth2PanelTable() },
        { "Falder", FALDER_VST3, FALDER_VST, 0x58346378, "5653545834637866616C646572000000", falderPanelTable() },
        { "Ystel", YSTEL_VST3, YSTEL_VST, 0x5437646F, "5653545437646F797374656C00000000", ystelPanelTable() },
    };

    const Product& productNamed (const std::string& name)
    {
        for (const auto& p : products)
            if (p.name == name)
                return p;
        throw std::invalid_argument (name);
    }

    std::vector<std::string> elementNames (const PanelTable& table)
    {
        std::vector<std::string> names;
        for (int i = 0; i < table.knobCount; ++i)
            names.push_back (table.knobs[i].name);
        for (int j = 0; j < table.switchCount; ++j)
            names.push_back (table.switches[j].name);
        return names;
    }

    std::unique_ptr<HostedPlugin> load (const Product& product, const std::string& format)
    {
        juce::String error;
        auto plugin = loadPlugin (juce::File (format == "VST3" ? product.vst3 : product.vst), error);
        EXPECT_NE (plugin, nullptr) << product.name << " " << format << ": " << error;
        return plugin;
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

    class Builds : public ::testing::TestWithParam<std::string> {};
}

TEST_P (Builds, IdentityAsHostsReadIt)
{
    const auto& product = productNamed (GetParam());
    for (const std::string format : { "VST3", "VST" })
    {
        SCOPED_TRACE (format);
        auto plugin = load (product, format);
        ASSERT_NE (plugin, nullptr);
        const auto id = plugin->getIdentity();

        EXPECT_EQ (id.name, juce::String (product.name));
        EXPECT_EQ (id.vendor, "Quorvel");
        EXPECT_EQ (id.componentClassId, product.componentId);
        if (format == "VST")
        {
            EXPECT_EQ (id.uniqueId, product.code);
            EXPECT_EQ (id.versionNumber, 0x10003);
        }
        else
        {
            EXPECT_EQ (id.version, "1.0.3");
            EXPECT_EQ (id.category, "Fx");
        }
        EXPECT_TRUE (plugin->supportsLayout ({ 1, 1 }));
        EXPECT_TRUE (plugin->supportsLayout ({ 2, 2 }));
    }
}

TEST_P (Builds, DocumentCarriedBetweenTheBuilds)
{
    const auto& product = productNamed (GetParam());
    const auto names = elementNames (product.table);

    // Knobs anywhere in their range, switches at their positions.
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?> <Root>)";
    for (size_t i = 0; i < names.size(); ++i)
    {
        const bool isSwitch = (int) i >= product.table.knobCount;
        const auto value = isSwitch ? juce::String (0.5 * (double) (i % 3)) : juce::String (0.25f + 0.75f * (float) i);
        text += "<" + names[i] + ">" + value.toStdString() + "</" + names[i] + ">";
    }
    text += "</Root>";
    const auto document = wrap (text);

    for (const auto& [from, to] : { std::pair<std::string, std::string> { "VST", "VST3" }, { "VST3", "VST" } })
    {
        SCOPED_TRACE (from + " to " + to);
        auto source = load (product, from);
        auto target = load (product, to);
        ASSERT_TRUE (source != nullptr && target != nullptr);

        setDocument (*source, product, document);
        const auto written = documentOf (*source);
        EXPECT_EQ (written, asText (document));

        setDocument (*target, product, juce::MemoryBlock (written.data(), written.size()));
        EXPECT_EQ (documentOf (*target), written);
    }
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
        return total / (3.0 * area.getWidth() * area.getHeight());
    }
}

// At "XL" the panel is the photograph drawn into twice the base size (Falder's,
// one row taller, squeezed by that row) with a film strip over every control
// rectangle: each control's place must differ from the photograph, the rest not.
TEST_P (Builds, PanelOfTheVst3BuildAtXL)
{
    const auto& product = productNamed (GetParam());
    SettingsHome home;
    ASSERT_TRUE (home.writeSettings (product.table.productName, "1"));

    auto plugin = load (product, "VST3");
    ASSERT_NE (plugin, nullptr);
    EditorWindow window (product.name, plugin->createEditor());

    const auto png = juce::File (QUORVEL_BUILD_DIR).getChildFile ("screenshots").getChildFile (product.name + "-XL.png");
    ASSERT_TRUE (png.getParentDirectory().createDirectory());
    bool settled = false;
    juce::String error;
    ASSERT_TRUE (saveWindowScreenshot (window, png, 20000, settled, error)) << error;
    std::cout << "screenshot: " << png.getFullPathName() << "\n";

    const int width = 2 * product.table.baseWidth, height = 2 * product.table.baseHeight;
    const auto picture = juce::ImageFileFormat::loadFrom (png);
    const auto photograph = juce::ImageFileFormat::loadFrom (juce::File (QUORVEL_SOURCE_DIR).getChildFile ("products")
                                .getChildFile (juce::String (product.name).toLowerCase()).getChildFile ("artwork")
                                .getChildFile (product.name + "Panel.jpg"));
    ASSERT_TRUE (picture.isValid() && photograph.isValid());
    ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (width, height));

    juce::Image photo (juce::Image::RGB, width, height, true);
    {
        juce::Graphics g (photo);
        g.drawImage (photograph, 0, 0, width, height, 0, 0, photograph.getWidth(), photograph.getHeight(), false);
    }

    juce::RectangleList<int> controls;
    auto expectStripAt = [&] (const char* name, int x, int y, int w, int h)
    {
        const juce::Rectangle<int> area (2 * x, 2 * y, 2 * w, 2 * h);
        controls.add (area);
        EXPECT_GT (meanDifference (picture, photo, area.reduced (area.getWidth() / 4)), 8.0)
            << name << " shows no strip at its place";
    };
    for (int i = 0; i < product.table.knobCount; ++i)
    {
        const auto& k = product.table.knobs[i];
        expectStripAt (k.name, k.x, k.y, k.w, k.h);
    }
    for (int j = 0; j < product.table.switchCount; ++j)
    {
        const auto& s = product.table.switches[j];
        expectStripAt (s.name, s.x, s.y, s.w, s.h);
    }

    juce::RectangleList<int> rest (picture.getBounds());
    rest.subtract (controls);
    for (const auto& band : rest)
        if (band.getWidth() >= 8 && band.getHeight() >= 8)
            EXPECT_LT (meanDifference (picture, photo, band), 3.0) << "something drawn at " << band.toString();
}

INSTANTIATE_TEST_SUITE_P (Products, Builds, ::testing::Values ("Orbanth2", "Falder", "Ystel"),
                          [] (const auto& info) { return info.param; });
