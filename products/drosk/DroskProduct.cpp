#include "DroskPanel.h"

#include "artwork/SharedStrips.h"
#include "DroskArtwork.h"

const PanelProduct& droskProduct()
{
    static const PanelProduct product {
        .pluginName = "Drosk",
        .table = droskPanelTable(),
        .knobStrips = droskKnobStrips(),
        .background = { DroskArtwork::DroskPanel_jpg, DroskArtwork::DroskPanel_jpgSize },
        .strips = SharedStrips::forPanel (droskPanelTable(), droskKnobStrips()),
        .updateObjects = PanelProduct::UpdateObjects::newPerRequest,
       #if DROSK_X86_BUILD
        // The 32-bit build comes from the product's earlier source: it posts its update
        // check and writes its state without the XML declaration. Both forms load in
        // every build.
        .updateRequest = UpdateRequestMethod::postEmptyBody,
        .stateHasDeclaration = false,
       #endif
    };
    return product;
}
