#pragma once

#include "panel/PanelProduct.h"

// Ystel: one knob, no switch and no click area.
const PanelTable& ystelPanelTable();

// The film strip each knob shows; the artwork generator draws by it too.
const KnobStripRule& ystelKnobStrips();

// The table with the images and the behaviours the editor reads.
const PanelProduct& ystelProduct();
