// The built Drosk and Saffel plug-in files loaded through JUCE's hosting code: a
// document from one build loads in the other, Drosk's builds read the 32-bit
// build's form too, and a picture of each panel as the X server shows it.
#include "PluginFileTestSupport.h"

using namespace productTests;

namespace
{
    struct Product
    {
        PluginFiles files;
        std::vector<std::string> elements;
        int width, height;                  // at scale 0
        std::vector<juce::Rectangle<int>> controls;     // knobs and switches at scale 0
    };

    const Product drosk {
        { "Drosk", DROSK_VST3, DROSK_VST, 0x46683561 },
        { "InputL", "AttackL", "OutputL", "ReleaseL", "AttackR", "InputR", "ReleaseR", "OutputR",
          "BypassL", "LowCutL", "Link", "LowCutR", "BypassR" },
        800, 219,
        { { 75, 36, 60, 60 }, { 166, 20, 60, 60 }, { 75, 132, 60, 60 }, { 166, 149, 60, 60 },
          { 568, 20, 60, 60 }, { 659, 36, 60, 60 }, { 569, 149, 60, 60 }, { 660, 132, 60, 60 },
          { 166, 83, 60, 60 }, { 240, 155, 60, 60 }, { 293, 155, 60, 60 }, { 500, 155, 60, 60 },
          { 569, 83, 60, 60 } }
    };

    const Product saffel {
        { "Saffel", SAFFEL_VST3, SAFFEL_VST, 0x4A7A6273 },
        { "LowBoost", "LowFreq", "HighFreq", "HighBoost", "Output", "Threshold", "Attack", "Release", "Ratio",
          "Bypass", "SidechainLowcut", "Comp-Eq" },
        800, 146,
        { { 119, 13, 60, 60 }, { 210, 13, 60, 60 }, { 301, 13, 60, 60 }, { 392, 13, 60, 60 },
          { 481, 15, 60, 60 }, { 162, 77, 60, 60 }, { 256, 75, 60, 60 }, { 346, 75, 60, 60 },
          { 439, 75, 60, 60 }, { 50, 12, 60, 60 }, { 53, 74, 60, 60 }, { 83, 74, 60, 60 } }
    };

    const Product& productNamed (const std::string& name) { return name == "Drosk" ? drosk : saffel; }

    // Values of the kinds a panel stores: knobs anywhere in their range, switches
    // 0, 0.5 or 1.
    std::vector<std::string> sampleValues (const Product& product)
    {
        const char* const knobTexts[] = { "0.5", "1", "2.75", "0.333333", "10", "7.5", "0.25", "3", "0.2" };
        const char* const switchTexts[] = { "1", "0.5", "0", "1", "0.5" };
        const size_t switches = product.controls.size() - (product.files.name == "Drosk" ? 8 : 9);
        const size_t knobs = product.elements.size() - switches;

        std::vector<std::string> values;
        for (size_t i = 0; i < knobs; ++i)
            values.push_back (knobTexts[i]);
        for (size_t j = 0; j < switches; ++j)
            values.push_back (switchTexts[j]);
        return values;
    }

    juce::MemoryBlock sampleDocument (const Product& product, bool withDeclaration)
    {
        return wrapDocument (documentText (product.elements, sampleValues (product), withDeclaration));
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
    expectDocumentCarried (product.files, GetParam().from, GetParam().to, sampleDocument (product, true));
}

INSTANTIATE_TEST_SUITE_P (Builds, CrossBuildState,
                          ::testing::Values (Crossing { "Drosk", "VST3", "VST" }, Crossing { "Drosk", "VST", "VST3" },
                                             Crossing { "Saffel", "VST3", "VST" }, Crossing { "Saffel", "VST", "VST3" }),
                          [] (const auto& info) { return info.param.product + "_" + info.param.from + "_to_" + info.param.to; });

// The 32-bit build writes no XML declaration; both forms load in every build, which
// writes its own form (with the declaration) back.
TEST (DroskBuilds, ReadBothDocumentForms)
{
    for (const std::string format : { "VST3", "VST" })
    {
        for (const bool declared : { false, true })
        {
            SCOPED_TRACE (format + (declared ? " with declaration" : " without declaration"));
            auto plugin = load (drosk.files, format);
            ASSERT_NE (plugin, nullptr);
            setDocument (*plugin, drosk.files, sampleDocument (drosk, declared));
            EXPECT_EQ (documentOf (*plugin), asText (sampleDocument (drosk, true)));
        }
    }
}

namespace
{
    class PanelPicture : public ::testing::TestWithParam<std::string> {};
}

// At "XL" the photograph is drawn at its own pixel size, so the picture equals the
// photograph except where a control's film strip is drawn over it: every control
// rectangle must differ from the photograph, and the rest must not.
TEST_P (PanelPicture, EveryControlOnItsPlaceFromTheVst3Build)
{
    const auto& product = productNamed (GetParam());
    std::vector<ControlPlace> controls;
    for (size_t c = 0; c < product.controls.size(); ++c)
        controls.push_back ({ product.elements[c], product.controls[c] });
    expectEveryControlOnItsPlaceAtXL (product.files, product.files.name, product.width, product.height, controls, true);
}

INSTANTIATE_TEST_SUITE_P (Products, PanelPicture, ::testing::Values ("Drosk", "Saffel"),
                          [] (const auto& info) { return info.param; });
