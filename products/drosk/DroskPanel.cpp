#include "DroskPanel.h"


namespace
{
    const KnobRow knobs[] = {
        { "InputL",    75,  36, 60, 60, 10, false },
        { "AttackL",  166,  20, 60, 60, 10, false },
        { "OutputL",   75, 132, 60, 60, 10, false },
        { "ReleaseL", 166, 149, 60, 60, 10, false },
        { "AttackR",  568,  20, 60, 60, 10, false },
        { "InputR",   659,  36, 60, 60, 10, false },
        { "ReleaseR", 569, 149, 60, 60, 10, false },
        { "OutputR",  660, 132, 60, 60, 10, false },
    };

    const SwitchRow switches[] = {
        { "BypassL", 166,  83, 60, 60, 2 },
        { "LowCutL", 240, 155, 60, 60, 3 },
        { "Link",    293, 155, 60, 60, 2 },
        { "LowCutR", 500, 155, 60, 60, 3 },
        { "BypassR", 569,  83, 60, 60, 2 },
    };

    // A column of up, toggle and down over each switch; the three-position
    // switches have a narrow middle area to the left of their column.
    const HotspotRow hotspots[] = {
        { 0, switchUp,     179,  90, 35, 15 },
        { 0, switchToggle, 179, 106, 35, 15 },
        { 0, switchDown,   179, 121, 35, 15 },
        { 1, switchUp,     252, 160, 35, 15 },
        { 1, switchToggle, 252, 176, 35, 15 },
        { 1, switchDown,   252, 191, 35, 15 },
        { 1, switchMiddle, 233, 176, 20, 15 },
        { 2, switchUp,     307, 160, 35, 15 },
        { 2, switchToggle, 307, 176, 35, 15 },
        { 2, switchDown,   307, 191, 35, 15 },
        { 3, switchUp,     515, 160, 35, 15 },
        { 3, switchToggle, 515, 176, 35, 15 },
        { 3, switchDown,   515, 191, 35, 15 },
        { 3, switchMiddle, 496, 176, 20, 15 },
        { 4, switchUp,     584,  90, 35, 15 },
        { 4, switchToggle, 584, 106, 35, 15 },
        { 4, switchDown,   584, 121, 35, 15 },
    };

    const PanelTable table {
        "Drosk", 800, 219,
        knobs, (int) std::size (knobs),
        switches, (int) std::size (switches),
        hotspots, (int) std::size (hotspots)
    };

    // The strip a knob shows, by its step count alone (pairs of steps and frames);
    // another count shows none.
    const KnobStripChoice knobStripChoices[] = { { 10, 41 }, { 6, 6 }, { 5, 5 }, { 3, 3 }, { 4, 4 } };
    const KnobStripRule knobStrips { knobStripChoices, (int) std::size (knobStripChoices), 0 };
}

const PanelTable& droskPanelTable() { return table; }
const KnobStripRule& droskKnobStrips() { return knobStrips; }
