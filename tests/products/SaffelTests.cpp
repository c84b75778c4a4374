// The Saffel panel: its editor in a real window on the X server (frames and ranges
// by step count, stored values as the knobs keep them, click area 0 scaled,
// overlapping controls under real presses). Its table, strips, sizes, settings file,
// fresh document and update checks are tested with every product's
// (ProductTableTests).
#include "ProductTestSupport.h"
#include "SaffelAudioProcessor.h"
#include "SaffelPanel.h"

using namespace productTests;

namespace
{
    enum { lowBoost, lowFreq, highFreq, highBoost, output, threshold, attack, release, ratio };
    enum { bypass, sidechainLowcut, compEq };

    std::unique_ptr<PanelAudioProcessor> makeSaffel() { return std::make_unique<SaffelAudioProcessor>(); }

    // Loads a stored value as a host's state load does and waits until the knob
    // shows the value it keeps and its notification has stored that value back.
    void loadValue (OpenPanel& panel, int knob, float stored, float kept)
    {
        panel.state().setKnobValue (knob, stored);
        panel.state().setStateChanged();
        ASSERT_TRUE (pumpUntil ([&]
        {
            return std::abs (panel.editor().getKnob (knob).getValue() - (double) kept) < 1e-6
                && std::abs (panel.state().getKnobValue (knob) - kept) < 1e-6f;
        }));
    }
}

class SaffelEditor : public ProductTest {};

// The strip follows the step count alone; the range follows "stepped".
TEST_F (SaffelEditor, StripsAndRangesByStepCount)
{
    OpenPanel panel (makeSaffel());

    struct SetUp { int knob, frames; double maximum, interval; };
    const SetUp cases[] = {
        { lowBoost, 6, 1.0, 1.0 / 6 }, { lowFreq, 6, 1.0, 1.0 / 6 }, { highFreq, 6, 1.0, 1.0 / 6 },
        { highBoost, 6, 1.0, 1.0 / 6 }, { output, 41, 10.0, 0.0 }, { threshold, 41, 10.0, 0.0 },
        { attack, 6, 10.0, 0.0 }, { release, 5, 1.0, 1.0 / 5 }, { ratio, 4, 1.0, 1.0 / 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("knob " + std::to_string (c.knob));
        // 1 / steps in single precision
        expectKnobRange (panel.editor().getKnob (c.knob), c.frames, c.maximum, (double) (float) c.interval);
    }
}

TEST_F (SaffelEditor, StoredValuesShowTheirFramesAndComeBackAsTheKnobsKeepThem)
{
    OpenPanel panel (makeSaffel());

    struct FrameCase { int knob; float stored; int frame; float kept; };
    const FrameCase cases[] = {
        { attack, 5.0f, 2, 5.0f }, { attack, 10.0f, 5, 10.0f }, { attack, 7.5f, 3, 7.5f }, { attack, 12.0f, 5, 10.0f },
        { lowBoost, 1.0f / 6, 0, 1.0f / 6 }, { lowBoost, 2.0f / 6, 1, 2.0f / 6 }, { lowBoost, 1.0f, 5, 1.0f },
        { output, 5.0f, 20, 5.0f },
        { ratio, 0.25f, 0, 0.25f }, { ratio, 0.5f, 1, 0.5f }, { ratio, 1.0f, 3, 1.0f },
        { release, 0.2f, 0, 0.2f }, { release, 0.4f, 1, 0.4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("knob " + std::to_string (c.knob) + " stored " + std::to_string (c.stored));
        loadValue (panel, c.knob, c.stored, c.kept);
        EXPECT_EQ (panel.editor().getKnob (c.knob).getFrameToDraw(), c.frame);
    }

    // A stored 0.3 is shown at the nearest position, 2/6, and saved so.
    loadValue (panel, lowBoost, 0.3f, 2.0f / 6);
    EXPECT_EQ (panel.editor().getKnob (lowBoost).getFrameToDraw(), 1);
    EXPECT_NE (documentOf (panel.processor()).find ("<LowBoost>0.333333</LowBoost>"), std::string::npos);
}

TEST_F (SaffelEditor, ClickAreaZeroTruncatedAtSAndXL)
{
    OpenPanel panel (makeSaffel());
    const std::pair<float, juce::Rectangle<int>> cases[] = {
        { 0.25f, { 81, 22, 43, 16 } }, { 1.0f, { 130, 36, 70, 26 } },
    };
    for (const auto& [scale, area] : cases)
    {
        panel.state().setScale (scale);
        EXPECT_TRUE (pumpUntil ([&] { return panel.editor().getHotspot (0).getBounds() == area; }))
            << "scale " << scale << ": " << panel.editor().getHotspot (0).getBounds().toString();
    }
}

// Rows 4 and 6 overlap, and the three lower switches' rectangles overlap the two
// lower switches' band: the order of the layout decides, under real presses.
TEST_F (SaffelEditor, OverlapsAreResolvedByTheLayoutOrder)
{
    OpenPanel panel (makeSaffel());

    // SidechainLowcut at 1: its middle area (row 6) gives 0.5, its toggle (row 4) 0.
    const auto setSidechain = [&] (float v)
    {
        panel.state().setSwitchValue (sidechainLowcut, v);
        panel.state().setStateChanged();
        ASSERT_TRUE (pumpUntil ([&] { return panel.editor().getSwitch (sidechainLowcut).getValue() == v; }));
    };

    setSidechain (1.0f);
    clickPanelAt (panel, { 74, 100 });
    EXPECT_TRUE (pumpUntil ([&] { return panel.state().getSwitchValue (sidechainLowcut) == 0.5f; }));

    setSidechain (1.0f);
    clickPanelAt (panel, { 80, 100 });
    EXPECT_TRUE (pumpUntil ([&] { return panel.state().getSwitchValue (sidechainLowcut) == 0.0f; }));

    clickPanelAt (panel, { 105, 100 });
    EXPECT_TRUE (pumpUntil ([&] { return panel.state().getSwitchValue (compEq) == 1.0f; }));
    EXPECT_EQ (panel.state().getSwitchValue (sidechainLowcut), 0.0f);

    // Outside every click area, in the band both lower switches share: the press
    // moves SidechainLowcut's picture only, and no stored value changes.
    const auto document = documentOf (panel.processor());
    const double comp = panel.editor().getSwitch (compEq).getValue();
    clickPanelAt (panel, { 86, 76 });
    EXPECT_TRUE (pumpUntil ([&] { return panel.editor().getSwitch (sidechainLowcut).getValue() != 0.0; }));
    ASSERT_TRUE (panel.waitForTick());
    EXPECT_EQ (panel.editor().getSwitch (compEq).getValue(), comp);
    EXPECT_EQ (documentOf (panel.processor()), document);
}

TEST_F (SaffelEditor, RepeatedClicksStepTheSwitches)
{
    OpenPanel panel (makeSaffel());

    struct Click { int row, switchIndex; float expected; };
    const Click clicks[] = {
        { 4, sidechainLowcut, 0.5f }, { 4, sidechainLowcut, 1.0f }, { 4, sidechainLowcut, 0.0f },
        { 6, sidechainLowcut, 0.5f },
        { 8, compEq, 1.0f }, { 8, compEq, 0.0f },
        { 0, bypass, 1.0f }, { 2, bypass, 0.0f },
    };

    // The centre of row 4, moved right, lies outside row 6.
    for (const auto& c : clicks)
        expectPressOnRowSets (panel, c.row, c.switchIndex, c.expected, { c.row == 4 ? 3 : 0, 0 });
}
