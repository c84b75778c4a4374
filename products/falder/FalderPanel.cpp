/*
 * Lays out the Falder panel as data: eleven knobs, nine switches and 29 click areas on an 800 by
 * 219 panel, plus the rule that picks each knob's film strip from its step count. Positions read
 * as x, y, width and height in panel coordinates. Each click area names its switch by its index in
 * switches, so inserting or reordering a switch moves every later area onto the wrong switch. The
 * two accessors return references to these file-scope constants, which last for the whole program.
 */
#include "FalderPanel.h"

namespace
{
    // Each row is name, x, y, width, height, step count and stepped flag; the step count picks the
    // strip through knobStrips below, so LowFreq's 7 steps take the 7-frame strip and Meter's 4
    // the 4-frame one.
    const KnobRow knobs[] = {
        { "Input",        84, 24, 60, 60, 10, false },
        { "LowFreq",     175, 22, 60, 60,  7, true  },
        { "MidFreq",     260, 24, 60, 60, 10, true  },
        { "HighFreq",    340, 24, 60, 60, 10, true  },
        { "Compression", 432, 24, 60, 60, 10, false },
        { "Gain",         85, 94, 60, 60, 10, false },
        { "LowBoost",    176, 94, 60, 60, 10, false },
        { "MidCut",      258, 94, 60, 60, 10, false },
        { "BoostHigh",   339, 94, 63, 63, 10, false },
        { "Output",      431, 94, 60, 60, 10, false },
        { "Meter",       662, 20, 60, 60,  4, true  },
    };

    // The rectangles of neighbouring switches overlap; only the click areas,
    // which lie in front, change a stored value.
    const SwitchRow switches[] = {
        { "Mic",           130, 152, 60, 60, 2 },
        { "48V",           177, 152, 60, 60, 2 },
        { "LowCut",        220, 152, 60, 60, 3 },
        { "Phasendrehung", 258, 152, 60, 60, 2 },
        { "EQ-Bypass",     300, 152, 60, 60, 2 },
        { "EQ-Comp",       340, 152, 60, 60, 2 },
        { "EQ-Tube",       383, 152, 60, 60, 2 },
        { "Opto-Comp",     431, 152, 60, 60, 2 },
        { "Comp-Mode",     478, 152, 60, 60, 3 },
    };

    // Up, toggle and down stacked over every switch; the 3-position switches
    // also have a middle area left of their toggle area.
    const HotspotRow hotspots[] = {
        { 0, switchUp,     149, 160, 30, 15 },
        { 0, switchToggle, 149, 175, 30, 15 },
        { 0, switchDown,   149, 190, 30, 15 },
        { 1, switchUp,     194, 160, 30, 15 },
        { 1, switchToggle, 194, 175, 30, 15 },
        { 1, switchDown,   194, 190, 30, 15 },
        { 2, switchUp,     237, 160, 25, 15 },
        { 2, switchToggle, 237, 175, 25, 15 },
        { 2, switchDown,   237, 190, 25, 15 },
        { 2, switchMiddle, 222, 175, 15, 15 },
        { 3, switchUp,     275, 160, 30, 15 },
        { 3, switchToggle, 275, 175, 30, 15 },
        { 3, switchDown,   275, 190, 30, 15 },
        { 4, switchUp,     316, 160, 30, 15 },
        { 4, switchToggle, 316, 175, 30, 15 },
        { 4, switchDown,   316, 190, 30, 15 },
        { 5, switchUp,     358, 160, 30, 15 },
        { 5, switchToggle, 358, 175, 30, 15 },
        { 5, switchDown,   358, 190, 30, 15 },
        { 6, switchUp,     401, 160, 30, 15 },
        { 6, switchToggle, 401, 175, 30, 15 },
        { 6, switchDown,   401, 190, 30, 15 },
        { 7, switchUp,     448, 160, 30, 15 },
        { 7, switchToggle, 448, 175, 30, 15 },
        { 7, switchDown,   448, 190, 30, 15 },
        { 8, switchUp,     495, 160, 25, 15 },
        { 8, switchToggle, 495, 175, 25, 15 },
        { 8, switchDown,   495, 190, 25, 15 },
        { 8, switchMiddle, 480, 175, 15, 15 },
    };

    // The counts come from std::size, so a new row needs no count edit; the 800 by 219 panel is
    // half of FalderArt's 1600 by 439 photograph, less its extra row.
    const PanelTable table {
        "", 800, 219,
        knobs, (int) std::size (knobs),
        switches, (int) std::size (switches),
        hotspots, (int) std::size (hotspots)
    };

    // The strip a knob shows, by its step count alone (pairs of steps and frames);
    // another count shows none.
    const KnobStripChoice knobStripChoices[] = { { 10, 41 }, { 6, 6 }, { 5, 5 }, { 4, 4 }, { 7, 7 } };
    // A knob's step count is looked up in the pairs above; the trailing 0 is the frame count for
    // any count not listed, so Input's 10 steps give the 41-frame strip while a knob given 8 steps
    // would show none.
    const KnobStripRule knobStrips { knobStripChoices, (int) std::size (knobStripChoices), 0 };
}

// FalderProduct passes these two references on to the product and to SharedStrips::forPanel.
const PanelTable& falderPanelTable() { return table; }
const KnobStripRule& falderKnobStrips() { return knobStrips; }
