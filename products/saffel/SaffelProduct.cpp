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
        .strips = {
            SharedStrips::knob41(),
            SharedStrips::knob6(),
            SharedStrips::knob4(),
            SharedStrips::knob5(),
            SharedStrips::switch3(),
            SharedStrips::switch2(),
        },
        .updateObjects = PanelProduct::UpdateObjects::newPerRequest,
    };
    return product;
}
