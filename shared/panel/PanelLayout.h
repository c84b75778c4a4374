/*
 * Answers index-based questions about one product's knobs, switches and click areas from vectors
 * filled by the constructor.
 */
#pragma once

#include "PanelTable.h"

#include <string>
#include <vector>

// The fixed panel table of one product, built once by its processor and read-only
// afterwards, so any thread may read it without a lock.
class PanelLayout
{
public:
    explicit PanelLayout (const PanelTable& table);

    // Counts are the vector sizes; loops over them are what keep the unchecked indexes below in
    // range.
    int getKnobCount() const noexcept    { return (int) knobs.size(); }
    int getSwitchCount() const noexcept  { return (int) switches.size(); }
    int getHotspotCount() const noexcept { return (int) hotspots.size(); }
    // Returns a copy; SettingsFile appends it to the settings path as the product folder's name.
    std::string getProductName() const   { return productName; }

    int getBaseWidth() const noexcept    { return baseWidth; }
    int getBaseHeight() const noexcept   { return baseHeight; }

    // Indexes come from loops over the counts or from a click-area row; not tested.
    std::string getKnobName (int i) const        { return knobs[(size_t) i].name; }
    // The reference stays valid for the layout's life, since nothing changes the vectors after
    // construction.
    const std::string& knobNameRef (int i) const { return knobs[(size_t) i].name; }
    int getKnobX (int i) const noexcept          { return knobs[(size_t) i].x; }
    int getKnobY (int i) const noexcept          { return knobs[(size_t) i].y; }
    int getKnobW (int i) const noexcept          { return knobs[(size_t) i].w; }
    int getKnobH (int i) const noexcept          { return knobs[(size_t) i].h; }
    int getKnobSteps (int i) const noexcept      { return knobs[(size_t) i].steps; }
    bool isKnobStepped (int i) const noexcept    { return knobs[(size_t) i].stepped; }

    std::string getSwitchName (int j) const        { return switches[(size_t) j].name; }
    const std::string& switchNameRef (int j) const { return switches[(size_t) j].name; }
    int getSwitchX (int j) const noexcept          { return switches[(size_t) j].x; }
    int getSwitchY (int j) const noexcept          { return switches[(size_t) j].y; }
    int getSwitchW (int j) const noexcept          { return switches[(size_t) j].w; }
    int getSwitchH (int j) const noexcept          { return switches[(size_t) j].h; }
    // Gives the switch's position count under the steps name; switchStripPositions maps anything
    // but 2 to the 3-position strip.
    int getSwitchSteps (int j) const noexcept      { return switches[(size_t) j].positions; }

    // The switch this click area acts on; its HotspotAction comes from getHotspotAction.
    int getHotspotSwitch (int k) const noexcept  { return hotspots[(size_t) k].switchIndex; }
    int getHotspotAction (int k) const noexcept  { return hotspots[(size_t) k].action; }
    int getHotspotX (int k) const noexcept       { return hotspots[(size_t) k].x; }
    int getHotspotY (int k) const noexcept       { return hotspots[(size_t) k].y; }
    int getHotspotW (int k) const noexcept       { return hotspots[(size_t) k].w; }
    int getHotspotH (int k) const noexcept       { return hotspots[(size_t) k].h; }

private:
    // The names are held as std::string copies, not as the table's char pointers.
    struct Knob   { std::string name; int x, y, w, h, steps; bool stepped; };
    struct Switch { std::string name; int x, y, w, h, positions; };

    std::vector<Knob> knobs;
    std::vector<Switch> switches;
    std::vector<HotspotRow> hotspots;
    std::string productName;
    // Base size in panel pixels at scale 0; PanelEditor::scaled gives the drawn length, for
    // example 400 at scale 0.5 gives trunc(400 × 0.5 + 400) = 600.
    int baseWidth, baseHeight;
};
