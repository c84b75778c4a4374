#pragma once

#include "panel/PanelProduct.h"

// Velmora: a two-channel unit, the same eight knobs and a Bypass switch per channel.
// The panel table alone (the artwork generator draws the photograph from it).
const PanelTable& velmoraPanelTable();

// The film strip each knob shows; the artwork generator draws by it too.
const KnobStripRule& velmoraKnobStrips();

// How its photograph and its own strips look (VelmoraArt.cpp): the artwork generator
// draws them from it; the plug-in never compiles it.
struct PanelArt;
const PanelArt& velmoraPanelArt();

// The table with the images and the behaviours the editor reads.
const PanelProduct& velmoraProduct();
