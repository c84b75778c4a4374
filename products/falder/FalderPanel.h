#pragma once

#include "panel/PanelProduct.h"

// Falder: input section, equaliser and compressor, 11 knobs and 9 switches. Its
// empty product name makes it read the settings file Orbanth2 writes; it never
// writes it.
const PanelTable& falderPanelTable();

// The film strip each knob shows; the artwork generator draws by it too.
const KnobStripRule& falderKnobStrips();

// How its photograph and its own strips look (FalderArt.cpp): the artwork generator
// draws them from it; the plug-in never compiles it.
struct PanelArt;
const PanelArt& falderPanelArt();

// The table with the images and the behaviours the editor reads.
const PanelProduct& falderProduct();
