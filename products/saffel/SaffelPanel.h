#pragma once

#include "panel/PanelProduct.h"

// Saffel: an equaliser row of four stepped knobs and an Output knob over a
// compressor row of four knobs, with a Bypass, a three-position SidechainLowcut
// and a Comp-Eq switch at the left. The panel table alone (the artwork generator
// draws the photograph from it).
const PanelTable& saffelPanelTable();

// The film strip each knob shows; the artwork generator draws by it too.
const KnobStripRule& saffelKnobStrips();

// How its photograph and its own strips look (SaffelArt.cpp): the artwork generator
// draws them from it; the plug-in never compiles it.
struct PanelArt;
const PanelArt& saffelPanelArt();

// The table with the images and the behaviours the editor reads.
const PanelProduct& saffelProduct();
