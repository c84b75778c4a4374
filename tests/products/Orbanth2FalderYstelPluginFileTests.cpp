// The built Orbanth2, Falder and Ystel plug-in files loaded through JUCE's hosting
// code: the identity hosts read, a document carried from one build to the other,
// and the panel of each VST3 build as the X server shows it at "XL", every control
// where its table puts it.
#include "PluginFileTestSupport.h"

#include "FalderPanel.h"
#include "Orbanth2Panel.h"
#include "YstelPanel.h"

#include <stdexcept>

using namespace productTests;

namespace
{
    struct Product
    {
        PluginFiles files;
        const char* componentId;
        const PanelTable& table;
    };

    const Product products[] = {
        { { "Orbanth2", ORBANTH2_VST3, ORBANTH2_VST, 0x4D713265 }, "5653544D7132656F7262616E74683200", orbanth2PanelTable() },
        { { "Falder", FALDER_VST3, FALDER_VST, 0x58346378 }, "5653545834637866616C646572000000", falderPanelTable() },
        { { "Ystel", YSTEL_VST3, YSTEL_VST, 0x5437646F }, "5653545437646F797374656C00000000", ystelPanelTable() },
    };

    const Product& productNamed (const std::string& name)
    {
        for (const auto& p : products)
            if (p.files.name == name)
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

    class Builds : public ::testing::TestWithParam<std::string> {};
}

TEST_P (Builds, IdentityAsHostsReadIt)
{
    const auto& product = productNamed (GetParam());
    for (const std::string format : { "VST3", "VST" })
    {
        SCOPED_TRACE (format);
        auto plugin = load (product.files, format);
        ASSERT_NE (plugin, nullptr);
        const auto id = plugin->getIdentity();

        EXPECT_EQ (id.name, juce::String (product.files.name));
        EXPECT_EQ (id.vendor, "Quorvel");
        EXPECT_EQ (id.componentClassId, product.componentId);
        if (format == "VST")
        {
            EXPECT_EQ (id.uniqueId, product.files.code);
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
    std::vector<std::string> values;
    for (size_t i = 0; i < names.size(); ++i)
    {
        const bool isSwitch = (int) i >= product.table.knobCount;
        const auto value = isSwitch ? juce::String (0.5 * (double) (i % 3)) : juce::String (0.25f + 0.75f * (float) i);
        values.push_back (value.toStdString());
    }
    const auto document = wrapDocument (documentText (names, values, true));

    for (const auto& [from, to] : { std::pair<std::string, std::string> { "VST", "VST3" }, { "VST3", "VST" } })
    {
        SCOPED_TRACE (from + " to " + to);
        expectDocumentCarried (product.files, from, to, document);
    }
}

// At "XL" the panel is the photograph drawn into twice the base size (Falder's,
// one row taller, squeezed by that row) with a film strip over every control
// rectangle: each control's place must differ from the photograph, the rest not.
TEST_P (Builds, PanelOfTheVst3BuildAtXL)
{
    const auto& product = productNamed (GetParam());
    const auto& table = product.table;
    std::vector<ControlPlace> controls;
    for (int i = 0; i < table.knobCount; ++i)
        controls.push_back ({ table.knobs[i].name, { table.knobs[i].x, table.knobs[i].y, table.knobs[i].w, table.knobs[i].h } });
    for (int j = 0; j < table.switchCount; ++j)
        controls.push_back ({ table.switches[j].name,
                              { table.switches[j].x, table.switches[j].y, table.switches[j].w, table.switches[j].h } });
    expectEveryControlOnItsPlaceAtXL (product.files, table.productName, table.baseWidth, table.baseHeight, controls, false);
}

INSTANTIATE_TEST_SUITE_P (Products, Builds, ::testing::Values ("Orbanth2", "Falder", "Ystel"),
                          [] (const auto& info) { return info.param; });
