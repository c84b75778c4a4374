#include "Orbanth2Panel.h"

namespace
{
    const KnobRow knobs[] = {
        { "Timing",    140, 15, 63, 63, 11, true  },
        { "Makeup",    257, 16, 63, 63, 10, false },
        { "FluxMode",  376, 13, 60, 60,  3, false },
        { "Threshold",  90, 74, 63, 63, 10, false },
        { "Ratio",     192, 74, 63, 63, 10, false },
        { "Intensity", 322, 74, 63, 63, 10, false },
        { "Output",    422, 74, 63, 63, 10, false },
    };

    const SwitchRow switches[] = {
        { "Bypass", 63, 15, 60, 60, 2 },
    };

    // One column over the switch: up, toggle, down.
    const HotspotRow hotspots[] = {
        { 0, switchUp,     78, 20, 35, 15 },
        { 0, switchToggle, 78, 35, 35, 15 },
        { 0, switchDown,   78, 50, 35, 15 },
    };

    const PanelTable table {
        "", 800, 146,
        knobs, (int) std::size (knobs),
        switches, (int) std::size (switches),
        hotspots, (int) std::size (hotspots)
    };

    // The strip a knob shows, by its step count alone (pairs of steps and frames);
    // another count shows none.
    const KnobStripChoice knobStripChoices[] = { { 10, 41 }, { 6, 6 }, { 5, 5 }, { 3, 3 }, { 4, 4 }, { 11, 11 } };
    const KnobStripRule knobStrips { knobStripChoices, (int) std::size (knobStripChoices), 0 };
}

const PanelTable& orbanth2PanelTable() { return table; }
const KnobStripRule& orbanth2KnobStrips() { return knobStrips; }
