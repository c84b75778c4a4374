/*
 * Assembles Ystel's product once, on first call; its strip rule lists no pairs and falls back to 6
 * frames, so its one knob always gets the 6-frame strip, and that strip is the YstelKnob6 image
 * passed to SharedStrips::forPanel.
 */
#include "YstelPanel.h"

#include "artwork/SharedStrips.h"
#include "YstelArtwork.h"

const PanelProduct& ystelProduct()
{
    static const PanelProduct product {
        .pluginName = "Ystel",
        .table = ystelPanelTable(),
        .knobStrips = ystelKnobStrips(),
        .background = { YstelArtwork::YstelPanel_jpg, YstelArtwork::YstelPanel_jpgSize },
        .strips = SharedStrips::forPanel (
            ystelPanelTable(), ystelKnobStrips(),
            { FilmStrip::forKnobs (YstelArtwork::YstelKnob6_png, YstelArtwork::YstelKnob6_pngSize, 6) }),
        .updateObjects = PanelProduct::UpdateObjects::newPerRequest,
    };
    return product;
}
