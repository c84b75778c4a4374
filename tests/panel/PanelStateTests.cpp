// The value block and the panel table.
#include <panel/PanelLayout.h>
#include <panel/PanelState.h>

#include "VelmoraPanel.h"

#include <gtest/gtest.h>

// Checks the panel's shared value block and its fixed layout table. PanelState keeps knob and
// switch values, a scale, a slot for the last clicked hotspot row and three flags that one side
// sets and another consumes. PanelLayout only reads a PanelTable back row by row. The state tests
// show that each consume call returns the latched value and clears it, so a caller has to poll
// once per change. The layout tests pin the product table's geometry and action codes, and show
// that a table with an empty name and no switches or hotspots still builds.
TEST (PanelState, FreshBlockHoldsNothing)
{
    // Sized for 16 knobs and 2 switches, and the loops below read every index in that range, so
    // every value must start at zero.
    PanelState state (16, 2);
    EXPECT_EQ (state.consumeHotspotClick(), -1);
    EXPECT_FALSE (state.consumeUpdateRequested());
    EXPECT_FALSE (state.consumeSizeChanged());
    EXPECT_FALSE (state.consumeStateChanged());
    EXPECT_FALSE (state.isSettingsBusy());
    // A fresh scale is 0. The settings tests expect exactly this value when no file has been
    // applied.
    EXPECT_EQ (state.getScale(), 0.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (state.getKnobValue (i), 0.0f) << i;
    for (int j = 0; j < 2; ++j)
        EXPECT_EQ (state.getSwitchValue (j), 0.0f) << j;
}

TEST (PanelState, EachFlagIsALatchConsumedOnce)
{
    PanelState state (16, 2);
    // Each pair is a setter and the consume call it latches. The size flag has no setter of its
    // own here and is raised by setScale.
    const std::pair<void (*) (PanelState&), bool (*) (PanelState&)> flags[] = {
        { [] (PanelState& s) { s.setUpdateRequested(); }, [] (PanelState& s) { return s.consumeUpdateRequested(); } },
        { [] (PanelState& s) { s.setStateChanged(); },    [] (PanelState& s) { return s.consumeStateChanged(); } },
        { [] (PanelState& s) { s.setScale (0.5f); },      [] (PanelState& s) { return s.consumeSizeChanged(); } },
    };

    for (const auto& [set, consume] : flags)
    {
        // Setting twice before consuming shows the flag is a latch, not a counter: two sets give
        // one true and then false.
        set (state);
        set (state);
        EXPECT_TRUE (consume (state));
        EXPECT_FALSE (consume (state));
    }

    // Consuming one flag leaves the others alone.
    state.setUpdateRequested();
    // With both flags up, consuming them in the opposite order still returns true for each, so the
    // flags are independent.
    state.setStateChanged();
    EXPECT_TRUE (state.consumeStateChanged());
    EXPECT_TRUE (state.consumeUpdateRequested());
}

TEST (PanelState, ClicksHandOverTheLastRowOnce)
{
    PanelState state (16, 2);
    EXPECT_EQ (state.consumeHotspotClick(), -1);

    state.postHotspotClick (0);
    EXPECT_EQ (state.consumeHotspotClick(), 0);
    EXPECT_EQ (state.consumeHotspotClick(), -1);

    // Two posts before a consume: the slot keeps only the newest row, so 2 is lost, 5 comes out,
    // and then the slot reads -1 again.
    state.postHotspotClick (2);
    state.postHotspotClick (5);
    EXPECT_EQ (state.consumeHotspotClick(), 5);
    EXPECT_EQ (state.consumeHotspotClick(), -1);
}

TEST (PanelState, SetScaleAlwaysAnnouncesAndValuesAreStoredAsGiven)
{
    PanelState state (16, 2);
    // Setting the scale to the value it already holds still raises the size flag, because no
    // equality check suppresses it.
    state.setScale (0.0f);
    EXPECT_TRUE (state.consumeSizeChanged());   // the value it already held
    state.setScale (3.0f);
    EXPECT_EQ (state.getScale(), 3.0f);
    EXPECT_TRUE (state.consumeSizeChanged());

    // Values are stored without clamping: 12 and -1.5 come back exactly, and the neighbours that
    // were not set stay 0.
    state.setKnobValue (15, 12.0f);
    state.setKnobValue (0, -1.5f);
    state.setSwitchValue (1, 0.5f);
    EXPECT_EQ (state.getKnobValue (15), 12.0f);
    EXPECT_EQ (state.getKnobValue (0), -1.5f);
    EXPECT_EQ (state.getKnobValue (1), 0.0f);
    EXPECT_EQ (state.getSwitchValue (1), 0.5f);
    EXPECT_EQ (state.getSwitchValue (0), 0.0f);

    // Unlike the latches, the busy flag is read without being cleared, so it has to be cleared
    // explicitly.
    state.setSettingsBusy();
    EXPECT_TRUE (state.isSettingsBusy());
    state.clearSettingsBusy();
    EXPECT_FALSE (state.isSettingsBusy());
}

TEST (PanelLayout, VelmoraTableThroughTheGetters)
{
    // The getters below index the product table by 0-based row in table order.
    const PanelLayout layout (velmoraPanelTable());

    EXPECT_EQ (layout.getProductName(), "Velmora");
    EXPECT_EQ (layout.getBaseWidth(), 800);
    EXPECT_EQ (layout.getBaseHeight(), 146);
    ASSERT_EQ (layout.getKnobCount(), 16);
    ASSERT_EQ (layout.getSwitchCount(), 2);
    ASSERT_EQ (layout.getHotspotCount(), 6);

    // Expected rows in table order. There are two rows of eight knobs that differ only in y (14,
    // then 87). Stepped knobs have 4, 9 or 3 steps, and the others have 10.
    struct K { const char* name; int x, y, w, h, steps; bool stepped; };
    const K knobs[] = {
        { "LowBoost",  113, 14, 50, 50, 10, false }, { "LowCut",    171, 14, 50, 50, 10, false },
        { "LowFreq",   233, 14, 50, 50,  4, true  }, { "LowWidth",  289, 14, 50, 50, 10, false },
        { "MidBoost",  348, 14, 50, 50, 10, false }, { "MidFreq",   409, 14, 50, 50,  9, true  },
        { "MidCut",    468, 14, 50, 50, 10, false }, { "HighFreq",  525, 14, 50, 50,  3, true  },
        { "LowBoost2", 113, 87, 50, 50, 10, false }, { "LowCut2",   171, 87, 50, 50, 10, false },
        { "LowFreq2",  233, 87, 50, 50,  4, true  }, { "LowWidth2", 289, 87, 50, 50, 10, false },
        { "MidBoost2", 348, 87, 50, 50, 10, false }, { "MidFreq2",  409, 87, 50, 50,  9, true  },
        { "MidCut2",   468, 87, 50, 50, 10, false }, { "HighFreq2", 525, 87, 50, 50,  3, true  },
    };
    for (int i = 0; i < 16; ++i)
    {
        const auto& k = knobs[i];
        EXPECT_EQ (layout.getKnobName (i), k.name) << i;
        EXPECT_EQ (layout.getKnobX (i), k.x) << k.name;
        EXPECT_EQ (layout.getKnobY (i), k.y) << k.name;
        EXPECT_EQ (layout.getKnobW (i), k.w) << k.name;
        EXPECT_EQ (layout.getKnobH (i), k.h) << k.name;
        EXPECT_EQ (layout.getKnobSteps (i), k.steps) << k.name;
        EXPECT_EQ (layout.isKnobStepped (i), k.stepped) << k.name;
    }

    struct S { const char* name; int x, y, w, h, positions; };
    // For switches, the steps getter gives the number of positions, which is 2 for both.
    const S switches[] = { { "Bypass", 64, 7, 60, 60, 2 }, { "Bypass2", 64, 80, 60, 60, 2 } };
    for (int j = 0; j < 2; ++j)
    {
        const auto& s = switches[j];
        EXPECT_EQ (layout.getSwitchName (j), s.name) << j;
        EXPECT_EQ (layout.getSwitchX (j), s.x) << s.name;
        EXPECT_EQ (layout.getSwitchY (j), s.y) << s.name;
        EXPECT_EQ (layout.getSwitchW (j), s.w) << s.name;
        EXPECT_EQ (layout.getSwitchH (j), s.h) << s.name;
        EXPECT_EQ (layout.getSwitchSteps (j), s.positions) << s.name;
    }

    // sw is the switch index a hotspot acts on. Each switch has three stacked areas, 15 pixels
    // high, 16 apart, with action codes 0, 1 and 2, which the next test names up, toggle and down.
    struct H { int sw, action, x, y, w, h; };
    const H hotspots[] = {
        { 0, 0, 80, 13, 35, 15 }, { 0, 1, 80, 29, 35, 15 }, { 0, 2, 80, 45, 35, 15 },
        { 1, 0, 80, 86, 35, 15 }, { 1, 1, 80, 102, 35, 15 }, { 1, 2, 80, 118, 35, 15 },
    };
    for (int k = 0; k < 6; ++k)
    {
        const auto& h = hotspots[k];
        EXPECT_EQ (layout.getHotspotSwitch (k), h.sw) << k;
        EXPECT_EQ (layout.getHotspotAction (k), h.action) << k;
        EXPECT_EQ (layout.getHotspotX (k), h.x) << k;
        EXPECT_EQ (layout.getHotspotY (k), h.y) << k;
        EXPECT_EQ (layout.getHotspotW (k), h.w) << k;
        EXPECT_EQ (layout.getHotspotH (k), h.h) << k;
    }
}

TEST (PanelLayout, ActionCodes)
{
    // Hotspot rows hold these codes as plain integers, as the 0, 1, 2 above show, so the numeric
    // values are checked and not only the names.
    EXPECT_EQ (switchUp, 0);
    EXPECT_EQ (switchToggle, 1);
    EXPECT_EQ (switchDown, 2);
    EXPECT_EQ (switchMiddle, 3);
}

TEST (PanelLayout, EmptyProductNameAndNoClickAreasAreValid)
{
    const KnobRow knobs[] = { { "Gain", 10, 10, 40, 40, 10, false } };
    // A one-knob table followed by two null arrays with zero counts; the getters report 0 switches
    // and 0 hotspots for them.
    const PanelTable table { "", 400, 100, knobs, 1, nullptr, 0, nullptr, 0 };
    const PanelLayout layout (table);
    EXPECT_EQ (layout.getProductName(), "");
    EXPECT_EQ (layout.getKnobCount(), 1);
    EXPECT_EQ (layout.getSwitchCount(), 0);
    EXPECT_EQ (layout.getHotspotCount(), 0);
}
