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
        .strips = {
            SharedStrips::knob41(),
            SharedStrips::knob3(),
            SharedStrips::knob6(),
            SharedStrips::knob4(),
            SharedStrips::knob5(),
            SharedStrips::knob11(),
            SharedStrips::switch3(),
            SharedStrips::switch2(),
        },
        .updateObjects = PanelProduct::UpdateObjects::newPerRequest,
    };
    return product;
}
