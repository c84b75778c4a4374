#pragma once

#include "panel/PanelProduct.h"

// Orbanth2: seven knobs and a two-position Bypass switch. Its empty product name
// puts its settings file in the maker folder, where Falder reads it too.
const PanelTable& orbanth2PanelTable();

// The film strip each knob shows; the artwork generator draws by it too.
const KnobStripRule& orbanth2KnobStrips();

// How its photograph and its own strips look (Orbanth2Art.cpp): the artwork generator
// draws them from it; the plug-in never compiles it.
struct PanelArt;
const PanelArt& orbanth2PanelArt();

// The table with the images and the behaviours the editor reads.
const PanelProduct& orbanth2Product();
