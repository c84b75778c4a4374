// Falder as its processor makes it: the ranges and frames its editor gives the
// knobs, its one-pixel-short photograph at XL, rectangles truncated at scale, a press
// through the real window where two click areas overlap and the documents it reads.
// Its table, strips, sizes, settings file (none written), fresh document and update
// check are tested with every product's (ProductTableTests), the file it reads with
// Orbanth2's (Orbanth2FalderSettingsTests).
#include "ProductTestSupport.h"

#include "FalderAudioProcessor.h"
#include "FalderPanel.h"

using namespace productTests;

namespace
{
    class Falder : public ProductTest {};

    std::unique_ptr<PanelAudioProcessor> falder() { return std::make_unique<FalderAudioProcessor>(); }
}

TEST_F (Falder, RangesAndTheFrameOfEveryPosition)
{
    OpenPanel panel (falder());
    auto& editor = panel.editor();

    struct Range { int frames; double maximum, interval; };
    const Range continuous41 { 41, 10.0, 0.0 };
    const Range stepped41 { 41, 1.0, (double) (1.0f / 10.0f) };
    const Range knobRanges[] = {
        continuous41, { 7, 1.0, (double) (1.0f / 7.0f) }, stepped41, stepped41,
        continuous41, continuous41, continuous41, continuous41, continuous41, continuous41,
        { 4, 1.0, 0.25 },
    };
    for (int i = 0; i < 11; ++i)
    {
        SCOPED_TRACE (panel.layout().getKnobName (i));
        const auto& e = knobRanges[i];
        expectKnobRange (editor.getKnob (i), e.frames, e.maximum, e.interval);
    }

    // Every position of the stepped knobs, and a knob that is not stepped.
    struct Positions { int knob; int steps; std::vector<int> frames; };
    const Positions positions[] = {
        { 1, 7, { 0, 0, 1, 2, 3, 4, 5, 6 } },                        // LowFreq
        { 2, 10, { 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40 } },      // MidFreq
        { 3, 10, { 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40 } },      // HighFreq
        { 10, 4, { 0, 0, 1, 2, 3 } },                                // Meter
    };
    for (const auto& p : positions)
    {
        auto& knob = editor.getKnob (p.knob);
        for (int k = 0; k <= p.steps; ++k)
        {
            knob.setValue ((double) k / p.steps, juce::sendNotificationSync);
            EXPECT_EQ (knob.getFrameToDraw(), p.frames[(size_t) k]) << panel.layout().getKnobName (p.knob) << " position " << k;
        }
    }
    auto& input = editor.getKnob (0);
    input.setValue (5.0, juce::sendNotificationSync);
    EXPECT_EQ (input.getFrameToDraw(), 20);
    input.setValue (10.0, juce::sendNotificationSync);
    EXPECT_EQ (input.getFrameToDraw(), 40);
}

TEST_F (Falder, PhotographSqueezedWholeIntoThePanelAtXL)
{
    OpenPanel panel (falder());
    ASSERT_TRUE (sizedTo (panel, 1.0f, { 1600, 438 }));

    // The 1600 x 439 photograph is squeezed whole into 1600 x 438: its last row is
    // drawn on the editor's last row, no rows cut off. A corner without controls.
    const auto photograph = juce::ImageFileFormat::loadFrom (falderProduct().background.data,
                                                             (size_t) falderProduct().background.size);
    ASSERT_EQ (photograph.getBounds(), juce::Rectangle<int> (0, 0, 1600, 439));
    const auto painted = panel.editor().createComponentSnapshot ({ 0, 0, 1600, 438 }, false, 1.0f);

    juce::Image expected (juce::Image::RGB, 1600, 438, true);
    {
        juce::Graphics g (expected);
        g.drawImage (photograph, 0, 0, 1600, 438, 0, 0, 1600, 439, false);
    }
    for (const auto& point : { juce::Point<int> (10, 437), juce::Point<int> (1590, 437), juce::Point<int> (1590, 400) })
    {
        const auto a = painted.getPixelAt (point.x, point.y), b = expected.getPixelAt (point.x, point.y);
        EXPECT_NEAR (a.getRed(), b.getRed(), 8) << point.toString();
        EXPECT_NEAR (a.getGreen(), b.getGreen(), 8) << point.toString();
        EXPECT_NEAR (a.getBlue(), b.getBlue(), 8) << point.toString();
        EXPECT_NE (a, juce::Colours::white) << point.toString();
    }
}

TEST_F (Falder, RectanglesTruncatedAtScale)
{
    OpenPanel panel (falder());
    struct Case { float scale; juce::Rectangle<int> boostHigh, row28; };
    const Case cases[] = {
        { 0.25f, { 423, 117, 78, 78 }, { 600, 218, 18, 18 } },
        { 0.5f,  { 508, 141, 94, 94 }, { 720, 262, 22, 22 } },
        { 0.75f, { 593, 164, 110, 110 }, { 840, 306, 26, 26 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("scale " + std::to_string (c.scale));
        panel.state().setScale (c.scale);
        EXPECT_TRUE (pumpUntil ([&] { return panel.editor().getKnob (8).getBounds() == c.boostHigh; }))
            << panel.editor().getKnob (8).getBounds().toString();
        EXPECT_EQ (panel.editor().getHotspot (28).getBounds(), c.row28);
    }
}

TEST_F (Falder, PressWhereTwoClickAreasOverlapReachesTheFrontOne)
{
    OpenPanel panel (falder());
    ASSERT_TRUE (panel.bringToFront());
    ASSERT_TRUE (panel.waitForTick());   // mapped, focused and ticking before the first press
    ASSERT_EQ (panel.editor().getLocalBounds(), juce::Rectangle<int> (800, 219));

    // (222, 180) lies in row 4 (48V, toggle) and in row 9 (LowCut, middle), which
    // was brought to the front later.
    ASSERT_EQ (pressAt (panel.screenPoint (panel.editor(), { 222, 180 })), 0);
    ASSERT_TRUE (pumpUntil ([&] { return panel.editor().getSwitch (2).getValue() == 0.5; }));

    EXPECT_EQ (panel.state().getSwitchValue (2), 0.5f);
    EXPECT_EQ (panel.state().getSwitchValue (1), 0.0f);
    EXPECT_EQ (panel.editor().getSwitch (1).getValue(), 0.0);
}

TEST_F (Falder, ToggleWalksThreePositionsAndFlipsTwo)
{
    OpenPanel panel (falder());

    // (row, switch, values after each of three clicks)
    struct Case { int row, switchIndex; float after[3]; };
    const Case cases[] = {
        { 26, 8, { 0.5f, 1.0f, 0.0f } },    // Comp-Mode, toggle
        { 1,  0, { 1.0f, 0.0f, 1.0f } },    // Mic, toggle
        { 28, 8, { 0.5f, 0.5f, 0.5f } },    // Comp-Mode, middle
    };
    for (const auto& c : cases)
    {
        panel.state().setSwitchValue (c.switchIndex, 0.0f);
        panel.editor().getSwitch (c.switchIndex).setValue (0.0);
        for (float expected : c.after)
        {
            panel.state().postHotspotClick (c.row);
            ASSERT_TRUE (panel.waitForTick());
            EXPECT_EQ (panel.state().getSwitchValue (c.switchIndex), expected) << "row " << c.row;
        }
    }
}

// "lowcut" and "METER" are its LowCut and Meter; "Bypass" is none of its names.
TEST_F (Falder, ElementNamesMatchInAnyCaseAndOthersAreIgnored)
{
    FalderAudioProcessor processor;
    const auto& layout = *processor.getPanelLayout();
    loadState (processor, stateWith ({ { "lowcut", 0.5 }, { "METER", 0.75 }, { "Bypass", 1.0 } }));

    auto& state = *processor.getPanelState();
    EXPECT_TRUE (state.consumeStateChanged());
    EXPECT_EQ (state.getSwitchValue (2), 0.5f);
    EXPECT_EQ (state.getKnobValue (10), 0.75f);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (state.getKnobValue (i), 0.0f) << layout.getKnobName (i);
    for (int j = 0; j < 9; ++j)
        if (j != 2)
            EXPECT_EQ (state.getSwitchValue (j), 0.0f) << layout.getSwitchName (j);
}
