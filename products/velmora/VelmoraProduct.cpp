/*
 * Assembles Velmora's product once, on first call; it is the only product here whose updateObjects
 * is onePerEditor, where the others use newPerRequest.
 */
#include "VelmoraPanel.h"

#include "artwork/SharedStrips.h"
#include "VelmoraArtwork.h"

const PanelProduct& velmoraProduct()
{
    static const PanelProduct product {
        .pluginName = "Velmora",
        .table = velmoraPanelTable(),
        .knobStrips = velmoraKnobStrips(),
        .background = { VelmoraArtwork::VelmoraPanel_jpg, VelmoraArtwork::VelmoraPanel_jpgSize },
        .strips = SharedStrips::forPanel (velmoraPanelTable(), velmoraKnobStrips()),
        .updateObjects = PanelProduct::UpdateObjects::onePerEditor,
    };
    return product;
}
