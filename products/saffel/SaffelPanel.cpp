#include "SaffelPanel.h"


namespace
{
    // "Attack" has 6 steps for its strip but turns continuously over 0 to 10.
    const KnobRow knobs[] = {
        { "LowBoost",  119, 13, 60, 60,  6, true  },
        { "LowFreq",   210, 13, 60, 60,  6, true  },
        { "HighFreq",  301, 13, 60, 60,  6, true  },
        { "HighBoost", 392, 13, 60, 60,  6, true  },
        { "Output",    481, 15, 60, 60, 10, false },
        { "Threshold", 162, 77, 60, 60, 10, false },
        { "Attack",    256, 75, 60, 60,  6, false },
        { "Release",   346, 75, 60, 60,  5, true  },
        { "Ratio",     439, 75, 60, 60,  4, true  },
    };

    // The two lower switches overlap from x 83 to 112; the layout order decides
    // which one takes a press there.
    const SwitchRow switches[] = {
        { "Bypass",          50, 12, 60, 60, 2 },
        { "SidechainLowcut", 53, 74, 60, 60, 3 },
        { "Comp-Eq",         83, 74, 60, 60, 2 },
    };

    // A column of up, toggle and down over each switch; SidechainLowcut has a
    // middle area to the left of its column, overlapping its toggle area.
    const HotspotRow hotspots[] = {
        { 0, switchUp,      65,  18, 35, 13 },
        { 0, switchToggle,  65,  34, 35, 15 },
        { 0, switchDown,    65,  50, 35, 15 },
        { 1, switchUp,      69,  81, 28, 13 },
        { 1, switchToggle,  73,  98, 17, 13 },
        { 1, switchDown,    69, 115, 28, 13 },
        { 1, switchMiddle,  48,  98, 28, 13 },
        { 2, switchUp,     102,  81, 28, 13 },
        { 2, switchToggle, 102,  98, 28, 13 },
        { 2, switchDown,   102, 115, 28, 13 },
    };

    const PanelTable table {
        "Saffel", 800, 146,
        knobs, (int) std::size (knobs),
        switches, (int) std::size (switches),
        hotspots, (int) std::size (hotspots)
    };

    // The strip a knob shows, by its step count alone (pairs of steps and frames);
    // another count shows none.
    const KnobStripChoice knobStripChoices[] = { { 10, 41 }, { 6, 6 }, { 5, 5 }, { 4, 4 } };
    const KnobStripRule knobStrips { knobStripChoices, (int) std::size (knobStripChoices), 0 };
}

const PanelTable& saffelPanelTable() { return table; }
const KnobStripRule& saffelKnobStrips() { return knobStrips; }
