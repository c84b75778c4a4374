#include "SaffelPanel.h"

#include "FilmStrips.h"
#include "SaffelArtwork.h"

namespace
{
    // Strip numbers in the order the editor decodes them.
    enum { knob41, knob6, knob4, knob5, switch3, switch2 };
}

const PanelProduct& saffelProduct()
{
    static const PanelProduct product {
        "Saffel",
        saffelPanelTable(),
        { SaffelArtwork::SaffelPanel_jpg, SaffelArtwork::SaffelPanel_jpgSize },
        {
            { FilmStrips::Knob41_png, FilmStrips::Knob41_pngSize },
            { FilmStrips::Knob6_png, FilmStrips::Knob6_pngSize },
            { FilmStrips::Knob4_png, FilmStrips::Knob4_pngSize },
            { FilmStrips::Knob5_png, FilmStrips::Knob5_pngSize },
            { FilmStrips::Switch3_png, FilmStrips::Switch3_pngSize },
            { FilmStrips::Switch2_png, FilmStrips::Switch2_pngSize },
        },
        // Chosen by the step count alone, stepped or not.
        { { 10, knob41 }, { 6, knob6 }, { 5, knob5 }, { 4, knob4 } },
        PanelProduct::noStrip,      // no fallback: another step count shows nothing
        switch2,
        switch3,
        PanelProduct::UpdateObjects::newPerRequest,
    };
    return product;
}
