/*
 * Lays out Velmora's two identical channels as data: sixteen knobs, two switches and six click
 * areas on an 800 by 146 panel. Every control of the second channel sits 73 units below its twin
 * (knobs at y 14 and 87, switches at 7 and 80), with its name ending in 2. Click areas name their
 * switch by index, 0 for Bypass and 1 for Bypass2, so the switch order must stay as it is.
 */
#include "VelmoraPanel.h"


namespace
{
    // Rows are name, x, y, width, height, step count and stepped flag; the stepped knobs have 4, 9
    // and 3 steps and take the strips of those frame counts, while the unstepped ten-step knobs
    // take the 41-frame strip.
    const KnobRow knobs[] = {
        { "LowBoost",   113, 14, 50, 50, 10, false },
        { "LowCut",     171, 14, 50, 50, 10, false },
        { "LowFreq",    233, 14, 50, 50,  4, true  },
        { "LowWidth",   289, 14, 50, 50, 10, false },
        { "MidBoost",   348, 14, 50, 50, 10, false },
        { "MidFreq",    409, 14, 50, 50,  9, true  },
        { "MidCut",     468, 14, 50, 50, 10, false },
        { "HighFreq",   525, 14, 50, 50,  3, true  },
        { "LowBoost2",  113, 87, 50, 50, 10, false },
        { "LowCut2",    171, 87, 50, 50, 10, false },
        { "LowFreq2",   233, 87, 50, 50,  4, true  },
        { "LowWidth2",  289, 87, 50, 50, 10, false },
        { "MidBoost2",  348, 87, 50, 50, 10, false },
        { "MidFreq2",   409, 87, 50, 50,  9, true  },
        { "MidCut2",    468, 87, 50, 50, 10, false },
        { "HighFreq2",  525, 87, 50, 50,  3, true  },
    };

    // The y offset of 73 between the two rows matches the one between the two knob rows.
    const SwitchRow switches[] = {
        { "Bypass",  64,  7, 60, 60, 2 },
        { "Bypass2", 64, 80, 60, 60, 2 },
    };

    // Three areas stacked over each switch: up, toggle, down.
    const HotspotRow hotspots[] = {
        { 0, switchUp,     80,  13, 35, 15 },
        { 0, switchToggle, 80,  29, 35, 15 },
        { 0, switchDown,   80,  45, 35, 15 },
        { 1, switchUp,     80,  86, 35, 15 },
        { 1, switchToggle, 80, 102, 35, 15 },
        { 1, switchDown,   80, 118, 35, 15 },
    };

    // The counts follow the arrays through std::size: 16, 2 and 6.
    const PanelTable table {
        "Velmora", 800, 146,
        knobs, (int) std::size (knobs),
        switches, (int) std::size (switches),
        hotspots, (int) std::size (hotspots)
    };

    // The strip a knob shows, by its step count alone (pairs of steps and frames);
    // every other count shows the 41-frame strip.
    const KnobStripChoice knobStripChoices[] = { { 10, 41 }, { 6, 6 }, { 5, 5 }, { 3, 3 }, { 4, 4 }, { 9, 9 }, { 11, 11 } };
    // The trailing 41 is the fallback frame count, so a knob given 7 steps, which no pair lists,
    // would still show the 41-frame strip.
    const KnobStripRule knobStrips { knobStripChoices, (int) std::size (knobStripChoices), 41 };
}

// The accessors return references to file-scope constants that last for the whole program.
const PanelTable& velmoraPanelTable() { return table; }
const KnobStripRule& velmoraKnobStrips() { return knobStrips; }
