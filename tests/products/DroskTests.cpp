// The Drosk panel: its state document and its editor in a real window on the X
// server (its knobs' range and frames, its strip rule without a fallback, click area
// 0 scaled, real presses on the click areas, a load while open). Its table, strips,
// sizes, settings file, fresh document and update checks are tested with every
// product's (ProductTableTests).
#include "DroskAudioProcessor.h"
#include "DroskPanel.h"
#include "ProductTestSupport.h"

using namespace productTests;

namespace
{
    const std::vector<std::string> elementOrder {
        "InputL", "AttackL", "OutputL", "ReleaseL", "AttackR", "InputR", "ReleaseR", "OutputR",
        "BypassL", "LowCutL", "Link", "LowCutR", "BypassR"
    };

    std::unique_ptr<PanelAudioProcessor> makeDrosk() { return std::make_unique<DroskAudioProcessor>(); }
}

// This build writes the declaration whatever form it read.
TEST (DroskState, ReadsTheDocumentWithAndWithoutTheDeclaration)
{
    expectBothFormsRead (makeDrosk, elementOrder,
                         { "1", "2", "3", "4", "5", "6", "7", "8.5", "1", "0.5", "1", "0", "1" }, true,
                         [] (PanelState& state)
                         {
                             EXPECT_FLOAT_EQ (state.getKnobValue (7), 8.5f);
                             EXPECT_FLOAT_EQ (state.getSwitchValue (1), 0.5f);
                         });
}

// The editor on the X server, with a home folder of its own and the update check
// pointed at a server on 127.0.0.1.
class DroskEditor : public ProductTest {};

TEST_F (DroskEditor, EveryKnobShowsTheFortyOneFrameStripOverZeroToTen)
{
    OpenPanel panel (makeDrosk());

    struct FrameCase { float value; int frame; };
    for (const auto& c : { FrameCase { 0.0f, 0 }, FrameCase { 5.0f, 20 }, FrameCase { 10.0f, 40 } })
    {
        for (int i = 0; i < 8; ++i)
            panel.state().setKnobValue (i, c.value);
        panel.state().setStateChanged();
        ASSERT_TRUE (pumpUntil ([&] { return panel.editor().getKnob (7).getValue() == c.value; }));

        for (int i = 0; i < 8; ++i)
        {
            SCOPED_TRACE ("knob " + std::to_string (i) + " at " + std::to_string (c.value));
            const auto& knob = panel.editor().getKnob (i);
            expectKnobRange (knob, 41, 10.0, 0.0);
            EXPECT_EQ (knob.getFrameToDraw(), c.frame);
        }
    }
}

// Drosk's strip choice lists 10, 6, 5, 3 and 4 and has no fallback: a knob whose
// step count is not listed is left without a strip.
TEST_F (DroskEditor, AnUnlistedStepCountGetsNoStrip)
{
    static const KnobRow knobs[] = {
        { "Seven", 10, 10, 60, 60, 7, false }, { "Three", 80, 10, 60, 60, 3, true },
        { "Six", 150, 10, 60, 60, 6, true }, { "Nine", 220, 10, 60, 60, 9, true },
    };
    const auto& drosk = droskProduct();
    static const PanelTable table { "Drosk", 800, 219, knobs, (int) std::size (knobs),
                                    drosk.table.switches, drosk.table.switchCount,
                                    drosk.table.hotspots, drosk.table.hotspotCount };
    static const PanelProduct probeProduct = withTable (drosk, table);

    OpenPanel panel (std::make_unique<ProbeProcessor> (probeProduct));
    EXPECT_EQ (panel.editor().getKnob (0).getFrameToDraw(), -1);   // 7
    EXPECT_EQ (panel.editor().getKnob (1).getFrameCount(), 3);
    EXPECT_EQ (panel.editor().getKnob (2).getFrameCount(), 6);
    EXPECT_EQ (panel.editor().getKnob (3).getFrameToDraw(), -1);   // 9
}

// Its rectangle truncated at M, and the table's again back at XS.
TEST_F (DroskEditor, ClickAreaZeroAtMAndBackAtXS)
{
    OpenPanel panel (makeDrosk());
    const std::pair<float, juce::Rectangle<int>> cases[] = {
        { 0.5f, { 268, 135, 52, 22 } }, { 0.0f, { 179, 90, 35, 15 } },
    };
    for (const auto& [scale, area] : cases)
    {
        panel.state().setScale (scale);
        EXPECT_TRUE (pumpUntil ([&] { return panel.editor().getHotspot (0).getBounds() == area; }))
            << "scale " << scale << ": " << panel.editor().getHotspot (0).getBounds().toString();
    }
}

TEST_F (DroskEditor, RealPressesOnTheClickAreas)
{
    OpenPanel panel (makeDrosk());

    struct Press { int row, switchIndex; float expected; };
    const Press presses[] = {
        { 6, 1, 0.5f }, { 5, 1, 0.0f },                     // the narrow middle area left of LowCutL, then down
        { 8, 2, 1.0f }, { 8, 2, 0.0f }, { 8, 2, 1.0f },     // Link toggles between 0 and 1
        { 4, 1, 0.5f }, { 4, 1, 1.0f }, { 4, 1, 0.0f },     // LowCutL steps 0, 0.5, 1 and back to 0
    };
    for (const auto& p : presses)
        expectPressOnRowSets (panel, p.row, p.switchIndex, p.expected);

    // The saved state holds what the clicks set.
    EXPECT_EQ (documentOf (panel.processor()),
               asText (wrapDocument (documentText (elementOrder,
                                                   { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "0", "0" },
                                                   true))));
}

TEST_F (DroskEditor, AStateLoadedWhileOpenMovesEveryControlAtTheNextTick)
{
    OpenPanel panel (makeDrosk());
    const std::vector<std::string> values { "1", "2", "3", "4", "5", "6", "7", "12", "1", "0.5", "1", "1", "0" };
    loadState (panel.processor(), wrapDocument (documentText (elementOrder, values, false)));

    ASSERT_TRUE (pumpUntil ([&] { return panel.editor().getSwitch (3).getValue() == 1.0; }));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (panel.editor().getKnob (i).getValue(), (double) (i + 1)) << "knob " << i;
    EXPECT_EQ (panel.editor().getKnob (7).getValue(), 10.0);
    EXPECT_TRUE (pumpUntil ([&] { return panel.state().getKnobValue (7) == 10.0f; }));   // clamped back
    EXPECT_EQ (panel.editor().getSwitch (1).getValue(), 0.5);
}
