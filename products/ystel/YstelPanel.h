#pragma once

#include "panel/PanelProduct.h"

// Ystel: one knob, no switch and no click area.
const PanelTable& ystelPanelTable();

// The table with the images and the behaviours the editor reads.
const PanelProduct& ystelProduct();
