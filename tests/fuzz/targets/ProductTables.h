#pragma once
// The products' panel tables. A saved input picks its product by its first byte,
// so the order stays as it is (the regression inputs rely on it).
#include "panel/PanelTable.h"

const PanelTable& droskPanelTable();
const PanelTable& falderPanelTable();
const PanelTable& orbanth2PanelTable();
const PanelTable& saffelPanelTable();
const PanelTable& velmoraPanelTable();
const PanelTable& ystelPanelTable();

static const PanelTable& (*const productTables[])() = {
    &droskPanelTable,
    &falderPanelTable,
    &orbanth2PanelTable,
    &saffelPanelTable,
    &velmoraPanelTable,
    &ystelPanelTable,
};
