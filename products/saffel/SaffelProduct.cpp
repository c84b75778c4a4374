/*
 * Assembles Saffel's product once, on first call, from its table, strip rule and embedded
 * photograph; SharedStrips::forPanel gets no strips of its own, and updateObjects is
 * newPerRequest.
 */
#include "SaffelPanel.h"

#include "artwork/SharedStrips.h"
#include "SaffelArtwork.h"

const PanelProduct& saffelProduct()
{
    static const PanelProduct product {
        .pluginName = "Saffel",
        .table = saffelPanelTable(),
        .knobStrips = saffelKnobStrips(),
        .background = { SaffelArtwork::SaffelPanel_jpg, SaffelArtwork::SaffelPanel_jpgSize },
        .strips = SharedStrips::forPanel (saffelPanelTable(), saffelKnobStrips()),
        .updateObjects = PanelProduct::UpdateObjects::newPerRequest,
    };
    return product;
}
