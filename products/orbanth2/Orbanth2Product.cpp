/*
 * Assembles Orbanth2's product once, on first call, from its table, strip rule and embedded
 * photograph; SharedStrips::forPanel gets no strips of its own, and updateObjects is
 * newPerRequest.
 */
#include "Orbanth2Panel.h"

#include "artwork/SharedStrips.h"
#include "Orbanth2Artwork.h"

const PanelProduct& orbanth2Product()
{
    static const PanelProduct product {
        .pluginName = "Orbanth2",
        .table = orbanth2PanelTable(),
        .knobStrips = orbanth2KnobStrips(),
        .background = { Orbanth2Artwork::Orbanth2Panel_jpg, Orbanth2Artwork::Orbanth2Panel_jpgSize },
        .strips = SharedStrips::forPanel (orbanth2PanelTable(), orbanth2KnobStrips()),
        .updateObjects = PanelProduct::UpdateObjects::newPerRequest,
    };
    return product;
}
