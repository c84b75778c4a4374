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
        .strips = {
            SharedStrips::knob41(),
            SharedStrips::knob3(),
            SharedStrips::knob6(),
            SharedStrips::knob4(),
            SharedStrips::knob5(),
            SharedStrips::switch3(),
            SharedStrips::switch2(),
        },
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
