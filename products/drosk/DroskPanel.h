#pragma once

#include "panel/PanelProduct.h"

// Drosk: a two-channel unit, Input, Attack, Release and Output per channel with a
// Bypass and a three-position LowCut switch each, and a Link switch between them.
// The panel table alone (the artwork generator draws the photograph from it).
const PanelTable& droskPanelTable();

// The film strip each knob shows; the artwork generator draws by it too.
const KnobStripRule& droskKnobStrips();

// How its photograph and its own strips look (DroskArt.cpp): the artwork generator
// draws them from it; the plug-in never compiles it.
struct PanelArt;
const PanelArt& droskPanelArt();

// The table with the images and the behaviours the editor reads. The 32-bit build
// (DROSK_X86_BUILD) differs in its update request and its state document.
const PanelProduct& droskProduct();
