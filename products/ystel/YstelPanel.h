#pragma once

#include "panel/PanelProduct.h"

// Ystel: one knob, no switch and no click area.
const PanelTable& ystelPanelTable();

// The film strip each knob shows; the artwork generator draws by it too.
const KnobStripRule& ystelKnobStrips();

// How its photograph and its own strips look (YstelArt.cpp): the artwork generator
// draws them from it; the plug-in never compiles it.
struct PanelArt;
const PanelArt& ystelPanelArt();

// The table with the images and the behaviours the editor reads.
const PanelProduct& ystelProduct();
