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
        .strips = {
            SharedStrips::knob41(),
            SharedStrips::knob3(),
            SharedStrips::knob6(),
            SharedStrips::knob4(),
            SharedStrips::knob5(),
            SharedStrips::knob11(),
            SharedStrips::knob9(),
            SharedStrips::switch3(),
            SharedStrips::switch2(),
        },
        .updateObjects = PanelProduct::UpdateObjects::onePerEditor,
    };
    return product;
}
