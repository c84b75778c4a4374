#include "Orbanth2Panel.h"

#include "FilmStrips.h"
#include "Orbanth2Artwork.h"

namespace
{
    // Strip numbers in the order the editor decodes them.
    enum { knob41, knob3, knob6, knob4, knob5, knob11, switch3, switch2 };
}

const PanelProduct& orbanth2Product()
{
    static const PanelProduct product {
        "Orbanth2",
        orbanth2PanelTable(),
        { Orbanth2Artwork::Orbanth2Panel_jpg, Orbanth2Artwork::Orbanth2Panel_jpgSize },
        {
            { FilmStrips::Knob41_png, FilmStrips::Knob41_pngSize },
            { FilmStrips::Knob3_png, FilmStrips::Knob3_pngSize },
            { FilmStrips::Knob6_png, FilmStrips::Knob6_pngSize },
            { FilmStrips::Knob4_png, FilmStrips::Knob4_pngSize },
            { FilmStrips::Knob5_png, FilmStrips::Knob5_pngSize },
            { FilmStrips::Knob11_png, FilmStrips::Knob11_pngSize },
            { FilmStrips::Switch3_png, FilmStrips::Switch3_pngSize },
            { FilmStrips::Switch2_png, FilmStrips::Switch2_pngSize },
        },
        { { 10, knob41 }, { 6, knob6 }, { 5, knob5 }, { 3, knob3 }, { 4, knob4 }, { 11, knob11 } },
        PanelProduct::noStrip,      // any other step count draws nothing
        switch2,
        switch3,
        PanelProduct::UpdateObjects::newPerRequest,
    };
    return product;
}
