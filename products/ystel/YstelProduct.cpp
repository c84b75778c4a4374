#include "YstelPanel.h"

#include "YstelArtwork.h"

const PanelProduct& ystelProduct()
{
    static const PanelProduct product {
        .pluginName = "Ystel",
        .table = ystelPanelTable(),
        .knobStrips = ystelKnobStrips(),
        .background = { YstelArtwork::YstelPanel_jpg, YstelArtwork::YstelPanel_jpgSize },
        .strips = {
            FilmStrip::forKnobs (YstelArtwork::YstelKnob6_png, YstelArtwork::YstelKnob6_pngSize, 6),
        },
        .updateObjects = PanelProduct::UpdateObjects::newPerRequest,
    };
    return product;
}
