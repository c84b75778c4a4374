// Every product's table as its editor shows it, one row each: the plug-in's name,
// the settings folder, the base size, every knob, switch and click area of the
// product's own table at its rectangle, and the film strip file each control shows.
// (The 32-bit Drosk build shares Drosk's table and strips.) Then the update check of
// the products that make a new update object for every request, against a server on
// 127.0.0.1.
#include "ProductTestSupport.h"

#include "FalderArtwork.h"
#include "FilmStrips.h"
#include "YstelArtwork.h"

#include "DroskAudioProcessor.h"
#include "DroskPanel.h"
#include "FalderAudioProcessor.h"
#include "FalderPanel.h"
#include "Orbanth2AudioProcessor.h"
#include "Orbanth2Panel.h"
#include "SaffelAudioProcessor.h"
#include "SaffelPanel.h"
#include "VelmoraAudioProcessor.h"
#include "VelmoraPanel.h"
#include "YstelAudioProcessor.h"
#include "YstelPanel.h"

#include <cstring>
#include <map>

using namespace productTests;

namespace
{
    struct Product
    {
        const char* name;
        std::unique_ptr<PanelAudioProcessor> (*make)();
        const PanelTable& (*table)();
        const char* settingsFolder;   // empty: the maker's folder
        int baseWidth, baseHeight;
        const PanelProduct& (*product)();
        std::map<int, std::string> knobStripBySteps;        // the strip file a knob of that step count shows
        std::map<int, std::string> switchStripByPositions;
    };

    void PrintTo (const Product& product, std::ostream* out) { *out << product.name; }

    template <typename Processor>
    std::unique_ptr<PanelAudioProcessor> make() { return std::make_unique<Processor>(); }

    const Product products[] = {
        { "Velmora", make<VelmoraAudioProcessor>, velmoraPanelTable, "Velmora", 800, 146, velmoraProduct,
          { { 3, "Knob3" }, { 4, "Knob4" }, { 9, "Knob9" }, { 10, "Knob41" } }, { { 2, "Switch2" } } },
        { "Drosk", make<DroskAudioProcessor>, droskPanelTable, "Drosk", 800, 219, droskProduct,
          { { 10, "Knob41" } }, { { 2, "Switch2" }, { 3, "Switch3" } } },
        { "Saffel", make<SaffelAudioProcessor>, saffelPanelTable, "Saffel", 800, 146, saffelProduct,
          { { 4, "Knob4" }, { 5, "Knob5" }, { 6, "Knob6" }, { 10, "Knob41" } }, { { 2, "Switch2" }, { 3, "Switch3" } } },
        { "Orbanth2", make<Orbanth2AudioProcessor>, orbanth2PanelTable, "", 800, 146, orbanth2Product,
          { { 3, "Knob3" }, { 10, "Knob41" }, { 11, "Knob11" } }, { { 2, "Switch2" } } },
        { "Ystel", make<YstelAudioProcessor>, ystelPanelTable, "Ystel", 800, 146, ystelProduct,
          { { 6, "YstelKnob6" } }, {} },
        { "Falder", make<FalderAudioProcessor>, falderPanelTable, "", 800, 219, falderProduct,
          { { 4, "Knob4" }, { 7, "FalderKnob7" }, { 10, "Knob41" } }, { { 2, "Switch2" }, { 3, "Switch3" } } },
    };

    //==============================================================================
    // Every film strip file a product ships, decoded as the editors decode them.
    struct StripFile { const char* name; const char* data; int size; };

    const StripFile stripFiles[] = {
        { "Knob3", FilmStrips::Knob3_png, FilmStrips::Knob3_pngSize },
        { "Knob4", FilmStrips::Knob4_png, FilmStrips::Knob4_pngSize },
        { "Knob5", FilmStrips::Knob5_png, FilmStrips::Knob5_pngSize },
        { "Knob6", FilmStrips::Knob6_png, FilmStrips::Knob6_pngSize },
        { "Knob9", FilmStrips::Knob9_png, FilmStrips::Knob9_pngSize },
        { "Knob11", FilmStrips::Knob11_png, FilmStrips::Knob11_pngSize },
        { "Knob41", FilmStrips::Knob41_png, FilmStrips::Knob41_pngSize },
        { "Switch2", FilmStrips::Switch2_png, FilmStrips::Switch2_pngSize },
        { "Switch3", FilmStrips::Switch3_png, FilmStrips::Switch3_pngSize },
        { "YstelKnob6", YstelArtwork::YstelKnob6_png, YstelArtwork::YstelKnob6_pngSize },
        { "FalderKnob7", FalderArtwork::FalderKnob7_png, FalderArtwork::FalderKnob7_pngSize },
    };

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
            return false;

        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (a.getWidth() * pa.pixelStride)) != 0)
                return false;
        return true;
    }

    // The file whose picture a control shows: "" for none, "?" for a picture of no file.
    std::string stripShown (const Knob& control)
    {
        static const auto decoded = []
        {
            std::vector<std::pair<std::string, juce::Image>> images;
            for (const auto& file : stripFiles)
                images.emplace_back (file.name, juce::ImageFileFormat::loadFrom (file.data, (size_t) file.size));
            return images;
        }();

        const auto& strip = control.getFilmStrip();
        if (! strip.isValid())
            return "";

        for (const auto& [name, image] : decoded)
            if (samePixels (strip, image))
                return name;
        return "?";
    }

    // A control shows the file expected for its step or position count, with the
    // file's frame count.
    void expectShows (const Knob& control, const std::map<int, std::string>& expected, int count, const std::string& name)
    {
        SCOPED_TRACE (name + " with " + std::to_string (count));
        const auto file = expected.find (count);
        ASSERT_NE (file, expected.end()) << "no strip expected for this count";
        EXPECT_EQ (stripShown (control), file->second);

        const auto& strip = control.getFilmStrip();
        EXPECT_EQ (control.getFrameCount(), strip.isValid() ? strip.getHeight() / strip.getWidth() : 0);
    }

    class ProductTable : public ProductTest, public ::testing::WithParamInterface<Product> {};
}

TEST_P (ProductTable, EditorShowsItsTable)
{
    const auto& product = GetParam();
    OpenPanel panel (product.make());
    expectPanelIdentity (panel.processor(), product.name, product.settingsFolder, product.baseWidth, product.baseHeight);
    expectEditorShowsTheTable (panel, product.table());
}

TEST_P (ProductTable, EachControlShowsTheStripFileForItsCount)
{
    const auto& product = GetParam();
    OpenPanel panel (product.make());
    const auto& layout = panel.layout();

    for (int i = 0; i < layout.getKnobCount(); ++i)
        expectShows (panel.editor().getKnob (i), product.knobStripBySteps, layout.getKnobSteps (i), layout.getKnobName (i));
    for (int j = 0; j < layout.getSwitchCount(); ++j)
        expectShows (panel.editor().getSwitch (j), product.switchStripByPositions, layout.getSwitchSteps (j),
                     layout.getSwitchName (j));
}

// The strips a product's editor decodes serve every frame count its strip rule can
// choose, not only the counts its own table uses: a knob of each step count the rule
// lists, and one it does not, shows a strip of the chosen frame count, or none for 0.
TEST_P (ProductTable, EveryFrameCountTheStripRuleChoosesHasAStrip)
{
    const auto& base = GetParam().product();
    const auto& rule = base.knobStrips;

    std::vector<int> stepCounts { 1000 };
    for (int c = 0; c < rule.choiceCount; ++c)
        stepCounts.push_back (rule.choices[c].steps);

    std::vector<std::string> names;
    for (const int steps : stepCounts)
        names.push_back ("Steps" + std::to_string (steps));

    std::vector<KnobRow> knobs;
    for (size_t i = 0; i < stepCounts.size(); ++i)
        knobs.push_back ({ names[i].c_str(), 10 + 60 * (int) i, 10, 50, 50, stepCounts[i], true });

    const PanelTable table { base.table.productName, base.table.baseWidth, base.table.baseHeight,
                             knobs.data(), (int) knobs.size(), base.table.switches, base.table.switchCount,
                             base.table.hotspots, base.table.hotspotCount };
    const auto probe = withTable (base, table);
    OpenPanel panel (std::make_unique<ProbeProcessor> (probe));

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& knob = panel.editor().getKnob ((int) i);
        const int frames = knobStripFrames (rule, stepCounts[i]);
        EXPECT_EQ (knob.getFilmStrip().isValid(), frames > 0) << names[i];
        EXPECT_EQ (knob.getFrameCount(), frames) << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P (Products, ProductTable, ::testing::ValuesIn (products),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
namespace
{
    enum class UpdateScenario { noObjectBeforeTheFirstRequest, twoRunningChecks, silentCheckWaits };

    // One scenario on one product; the first scenario with the server's answer and
    // the dialog title it gives.
    struct UpdateCase
    {
        const char* name;
        std::unique_ptr<PanelAudioProcessor> (*make)();
        UpdateScenario scenario;
        const char* body = noUpdateReply;
        const char* title = "No update available";
    };

    void PrintTo (const UpdateCase& c, std::ostream* out) { *out << c.name; }

    const UpdateCase updateCases[] = {
        { "Drosk_NoObjectBeforeTheFirstRequest", make<DroskAudioProcessor>, UpdateScenario::noObjectBeforeTheFirstRequest },
        { "Drosk_TwoRunningChecks", make<DroskAudioProcessor>, UpdateScenario::twoRunningChecks },
        { "Drosk_SilentCheckWaits", make<DroskAudioProcessor>, UpdateScenario::silentCheckWaits },
        { "Saffel_NoObjectBeforeTheFirstRequest", make<SaffelAudioProcessor>, UpdateScenario::noObjectBeforeTheFirstRequest },
        { "Saffel_TwoRunningChecks", make<SaffelAudioProcessor>, UpdateScenario::twoRunningChecks },
        { "Saffel_SilentCheckWaits", make<SaffelAudioProcessor>, UpdateScenario::silentCheckWaits },
        { "Orbanth2_TwoRunningChecks", make<Orbanth2AudioProcessor>, UpdateScenario::twoRunningChecks },
        { "Ystel_NoObjectBeforeAServerError", make<YstelAudioProcessor>, UpdateScenario::noObjectBeforeTheFirstRequest,
          R"({"error":404})", "Server is unavailable" },
        { "Falder_NoObjectBeforeTheFirstRequest", make<FalderAudioProcessor>, UpdateScenario::noObjectBeforeTheFirstRequest,
          R"({"version":"1.0.3","update":false,"path":"/downloads/falder"})" },
    };

    class NewUpdateObjectPerRequest : public ProductTest, public ::testing::WithParamInterface<UpdateCase> {};
}

TEST_P (NewUpdateObjectPerRequest, Scenario)
{
    const auto& c = GetParam();
    OpenPanel panel (c.make());
    EXPECT_EQ (panel.editor().getUpdateCheck(), nullptr) << "none before the first request";

    switch (c.scenario)
    {
        case UpdateScenario::noObjectBeforeTheFirstRequest:
            checkNoUpdateObjectBeforeTheFirstRequest (panel, server, c.body, c.title);
            ASSERT_FALSE (server.requests().empty());
            EXPECT_EQ (server.requests().front().method, "GET");
            break;
        case UpdateScenario::twoRunningChecks:
            checkTwoRunningChecksShowOnlyTheSecondAnswer (panel, server);
            break;
        case UpdateScenario::silentCheckWaits:
            checkASilentCheckWaitsAndANewRequestStartsAtOnce (panel, server);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P (UpdateChecks, NewUpdateObjectPerRequest, ::testing::ValuesIn (updateCases),
                          [] (const auto& info) { return std::string (info.param.name); });
