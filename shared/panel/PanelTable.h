#pragma once

#include <iterator>   // std::size, for the row counts

// The rows a product writes down for its panel. Rectangles are panel pixels at the
// panel's base size (scale 0); the editor draws them at (1 + scale) times that.

struct KnobRow
{
    const char* name;       // also the element name in the saved state
    int x, y, w, h;
    int steps;              // chooses the film strip; for a stepped knob the interval 1 / steps
    bool stepped;           // stepped: range 0 to 1 in steps (unless the strip rule says no range);
                            // otherwise the slider's 0 to 10
};

struct SwitchRow
{
    const char* name;       // also the element name in the saved state
    int x, y, w, h;
    int positions;          // 2 or 3
};

// Actions a click area performs on its switch.
enum HotspotAction
{
    switchUp = 0,
    switchToggle = 1,
    switchDown = 2,
    switchMiddle = 3
};

struct HotspotRow
{
    int switchIndex;
    int action;             // a HotspotAction
    int x, y, w, h;
};

struct PanelTable
{
    const char* productName;    // names the settings folder; may be empty
    int baseWidth, baseHeight;
    const KnobRow* knobs;       int knobCount;
    const SwitchRow* switches;  int switchCount;
    const HotspotRow* hotspots; int hotspotCount;
};

// Which film strip a knob shows, by its step count: the first choice that lists the
// count, else the other one. Strips are named by their frame count; 0 is none. The
// editor and the artwork generator both choose by this.
struct KnobStripChoice
{
    int steps;
    int frames;
};

struct KnobStripRule
{
    const KnobStripChoice* choices; int choiceCount;    // tested in this order
    int otherFrames;                                    // for a step count no choice lists
    bool steppedKnobsGetRange = true;                   // else a stepped knob keeps the slider's 0 to 10
};

constexpr int knobStripFrames (const KnobStripRule& rule, int steps)
{
    for (int i = 0; i < rule.choiceCount; ++i)
        if (rule.choices[i].steps == steps)
            return rule.choices[i].frames;

    return rule.otherFrames;
}

// A switch with 2 positions shows the 2-position strip; any other count the 3-position one.
constexpr int switchStripPositions (int positions) { return positions == 2 ? 2 : 3; }
