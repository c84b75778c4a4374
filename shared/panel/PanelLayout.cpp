/*
 * Copies a product's PanelTable rows into vectors the layout owns, keeping table order, so index i
 * here is row i of the table.
 */
#include "PanelLayout.h"

PanelLayout::PanelLayout (const PanelTable& table)
    : productName (table.productName),
      baseWidth (table.baseWidth),
      baseHeight (table.baseHeight)
{
    for (int i = 0; i < table.knobCount; ++i)
    {
        const auto& r = table.knobs[i];
        knobs.push_back ({ r.name, r.x, r.y, r.w, r.h, r.steps, r.stepped });
    }

    for (int j = 0; j < table.switchCount; ++j)
    {
        const auto& r = table.switches[j];
        switches.push_back ({ r.name, r.x, r.y, r.w, r.h, r.positions });
    }

    // Click-area rows are copied whole as HotspotRow values; knob and switch rows are rebuilt
    // field by field.
    hotspots.assign (table.hotspots, table.hotspots + table.hotspotCount);
}
