#pragma once

#include "panel/PanelProduct.h"

// Orbanth2: seven knobs and a two-position Bypass switch. Its empty product name
// puts its settings file in the maker folder, where Falder reads it too.
const PanelTable& orbanth2PanelTable();

// The film strip each knob shows; the artwork generator draws by it too.
const KnobStripRule& orbanth2KnobStrips();

// The table with the images and the behaviours the editor reads.
const PanelProduct& orbanth2Product();
