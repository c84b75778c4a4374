// Every product's table as its editor shows it, one row each: the plug-in's name,
// the settings folder, the base size, every knob, switch and click area of the
// product's own table at its rectangle, the film strip file each control shows, the
// editor at the five sizes of the panel menu with the settings file it writes (or
// not), and the document a fresh instance saves. (The 32-bit Drosk build shares
// Drosk's table and strips.) Then the update check of the products that make a new
// update object for every request, against a server on 127.0.0.1.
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

#include <array>
#include <cstring>
#include <map>

using namespace productTests;

namespace
{
    struct Size { int width, height; };

    // The editor at XS, S, M, L and XL: the photograph's base size, then each
    // length times 1.25, 1.5, 1.75 and 2, truncated.
    using FiveSizes = std::array<Size, 5>;
    const FiveSizes fiveSizesFrom800x146 { { { 800, 146 }, { 1000, 182 }, { 1200, 219 }, { 1400, 255 }, { 1600, 292 } } };
    const FiveSizes fiveSizesFrom800x219 { { { 800, 219 }, { 1000, 273 }, { 1200, 328 }, { 1400, 383 }, { 1600, 438 } } };

    // A film strip file by the name it is listed under below, and its frame count.
    struct Strip { std::string file; int frames; };

    struct Product
    {
        const char* name;
        std::unique_ptr<PanelAudioProcessor> (*make)();
        const PanelTable& (*table)();
        const PanelProduct& (*product)();
        const char* settingsFolder;                 // empty: the maker's folder
        bool layoutWritesSettings;
        FiveSizes sizes;
        std::vector<std::string> elements;          // the state document's, in table order
        std::map<int, Strip> knobStripBySteps;      // the strip a knob of that step count shows
        std::map<int, Strip> switchStripByPositions;
    };

    void PrintTo (const Product& product, std::ostream* out) { *out << product.name; }

    template <typename Processor>
    std::unique_ptr<PanelAudioProcessor> make() { return std::make_unique<Processor>(); }

    const Product products[] = {
        { .name = "Velmora", .make = make<VelmoraAudioProcessor>, .table = velmoraPanelTable, .product = velmoraProduct,
          .settingsFolder = "Velmora", .layoutWritesSettings = true, .sizes = fiveSizesFrom800x146,
          .elements = { "LowBoost", "LowCut", "LowFreq", "LowWidth", "MidBoost", "MidFreq", "MidCut", "HighFreq",
                        "LowBoost2", "LowCut2", "LowFreq2", "LowWidth2", "MidBoost2", "MidFreq2", "MidCut2", "HighFreq2",
                        "Bypass", "Bypass2" },
          .knobStripBySteps = { { 3, { "Knob3", 3 } }, { 4, { "Knob4", 4 } }, { 9, { "Knob9", 9 } }, { 10, { "Knob41", 41 } } },
          .switchStripByPositions = { { 2, { "Switch2", 2 } } } },
        { .name = "Drosk", .make = make<DroskAudioProcessor>, .table = droskPanelTable, .product = droskProduct,
          .settingsFolder = "Drosk", .layoutWritesSettings = true, .sizes = fiveSizesFrom800x219,
          .elements = { "InputL", "AttackL", "OutputL", "ReleaseL", "AttackR", "InputR", "ReleaseR", "OutputR",
                        "BypassL", "LowCutL", "Link", "LowCutR", "BypassR" },
          .knobStripBySteps = { { 10, { "Knob41", 41 } } },
          .switchStripByPositions = { { 2, { "Switch2", 2 } }, { 3, { "Switch3", 3 } } } },
        { .name = "Saffel", .make = make<SaffelAudioProcessor>, .table = saffelPanelTable, .product = saffelProduct,
          .settingsFolder = "Saffel", .layoutWritesSettings = true, .sizes = fiveSizesFrom800x146,
          .elements = { "LowBoost", "LowFreq", "HighFreq", "HighBoost", "Output", "Threshold", "Attack", "Release", "Ratio",
                        "Bypass", "SidechainLowcut", "Comp-Eq" },
          .knobStripBySteps = { { 4, { "Knob4", 4 } }, { 5, { "Knob5", 5 } }, { 6, { "Knob6", 6 } }, { 10, { "Knob41", 41 } } },
          .switchStripByPositions = { { 2, { "Switch2", 2 } }, { 3, { "Switch3", 3 } } } },
        { .name = "Orbanth2", .make = make<Orbanth2AudioProcessor>, .table = orbanth2PanelTable, .product = orbanth2Product,
          .settingsFolder = "", .layoutWritesSettings = true, .sizes = fiveSizesFrom800x146,
          .elements = { "Timing", "Makeup", "FluxMode", "Threshold", "Ratio", "Intensity", "Output", "Bypass" },
          .knobStripBySteps = { { 3, { "Knob3", 3 } }, { 10, { "Knob41", 41 } }, { 11, { "Knob11", 11 } } },
          .switchStripByPositions = { { 2, { "Switch2", 2 } } } },
        { .name = "Ystel", .make = make<YstelAudioProcessor>, .table = ystelPanelTable, .product = ystelProduct,
          .settingsFolder = "Ystel", .layoutWritesSettings = true, .sizes = fiveSizesFrom800x146,
          .elements = { "InputL" },
          .knobStripBySteps = { { 6, { "YstelKnob6", 6 } } },
          .switchStripByPositions = {} },
        // Reads the maker folder's file that Orbanth2 writes.
        { .name = "Falder", .make = make<FalderAudioProcessor>, .table = falderPanelTable, .product = falderProduct,
          .settingsFolder = "", .layoutWritesSettings = false, .sizes = fiveSizesFrom800x219,
          .elements = { "Input", "LowFreq", "MidFreq", "HighFreq", "Compression", "Gain", "LowBoost", "MidCut", "BoostHigh",
                        "Output", "Meter", "Mic", "48V", "LowCut", "Phasendrehung", "EQ-Bypass", "EQ-Comp", "EQ-Tube",
                        "Opto-Comp", "Comp-Mode" },
          .knobStripBySteps = { { 4, { "Knob4", 4 } }, { 7, { "FalderKnob7", 7 } }, { 10, { "Knob41", 41 } } },
          .switchStripByPositions = { { 2, { "Switch2", 2 } }, { 3, { "Switch3", 3 } } } },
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

    // A control shows the file expected for its step or position count, with that
    // file's frame count.
    void expectShows (const Knob& control, const std::map<int, Strip>& expected, int count, const std::string& name)
    {
        SCOPED_TRACE (name + " with " + std::to_string (count));
        const auto strip = expected.find (count);
        ASSERT_NE (strip, expected.end()) << "no strip expected for this count";
        EXPECT_EQ (stripShown (control), strip->second.file);
        EXPECT_EQ (control.getFrameCount(), strip->second.frames);

        const auto& image = control.getFilmStrip();
        EXPECT_EQ (image.getHeight(), image.getWidth() * strip->second.frames);
    }

    class ProductTable : public ProductTest, public ::testing::WithParamInterface<Product> {};
}

TEST_P (ProductTable, EditorShowsItsTable)
{
    const auto& product = GetParam();
    OpenPanel panel (product.make());
    const auto base = product.sizes[0];
    expectPanelIdentity (panel.processor(), product.name, product.settingsFolder, base.width, base.height);
    expectEditorShowsTheTable (panel, product.table());
}

// Each size of the panel menu lays the editor out at the next tick, and each layout
// writes the scale into the product's settings file, unless the product only reads it.
TEST_P (ProductTable, EditorAtTheFiveSizesAndTheSettingsFileEachLayoutWrites)
{
    const auto& product = GetParam();
    const auto settings = home.settingsFile (product.settingsFolder);
    const auto expectSettingsHold = [&] (const std::string& text)
    {
        if (product.layoutWritesSettings)
            EXPECT_EQ (home.readSettings (product.settingsFolder), text);
        else
            EXPECT_FALSE (settings.exists()) << "written, and it should only be read";
    };

    OpenPanel panel (product.make());
    EXPECT_EQ (panel.editor().getLocalBounds(), juce::Rectangle<int> (product.sizes[0].width, product.sizes[0].height));
    expectSettingsHold ("0");   // the first layout's

    // Down as well as up, and back to XS.
    struct Choice { int item; const char* label; size_t size; const char* settingsText; };
    const Choice choices[] = {
        { PluginMouseListener::sizeM,  "M",  2, "0.5" },
        { PluginMouseListener::sizeS,  "S",  1, "0.25" },
        { PluginMouseListener::sizeL,  "L",  3, "0.75" },
        { PluginMouseListener::sizeXL, "XL", 4, "1" },
        { PluginMouseListener::sizeXS, "XS", 0, "0" },
    };
    for (const auto& choice : choices)
    {
        SCOPED_TRACE (choice.label);
        const auto size = product.sizes[choice.size];
        PluginMouseListener::applyMenuChoice (choice.item, panel.state());
        ASSERT_TRUE (pumpUntil ([&] { return panel.editor().getLocalBounds() == juce::Rectangle<int> (size.width, size.height); }))
            << "at " << panel.editor().getWidth() << " x " << panel.editor().getHeight();
        expectSettingsHold (choice.settingsText);
    }
}

// Every control at 0, knobs then switches, in the order of the product's table, in
// the document form this build writes.
TEST_P (ProductTable, AFreshInstanceWritesEveryElementAtZeroInTableOrder)
{
    const auto& product = GetParam();
    const auto processor = product.make();
    EXPECT_EQ (elementNames (product.table()), product.elements);
    EXPECT_EQ (documentOf (*processor),
               asText (wrapDocument (documentText (product.elements,
                                                   std::vector<std::string> (product.elements.size(), "0"), true))));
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
