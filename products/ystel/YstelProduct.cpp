#include "YstelPanel.h"

#include "YstelArtwork.h"

const PanelProduct& ystelProduct()
{
    static const PanelProduct product {
        "Ystel",
        ystelPanelTable(),
        { YstelArtwork::YstelPanel_jpg, YstelArtwork::YstelPanel_jpgSize },
        {
            { YstelArtwork::YstelKnob6_png, YstelArtwork::YstelKnob6_pngSize },
        },
        {},                         // no choice by step count:
        0,                          // the one strip for the one knob
        PanelProduct::noStrip,
        PanelProduct::noStrip,
        PanelProduct::UpdateObjects::newPerRequest,
        UpdateRequestMethod::get,
        true,
        false,                      // the knob keeps the slider's 0 to 10
    };
    return product;
}
