#include "FalderPanel.h"

#include "FalderArtwork.h"
#include "FilmStrips.h"

namespace
{
    // Strip numbers in the order the editor decodes them.
    enum { knob41, knob6, knob4, knob5, knob7, switch3, switch2 };
}

const PanelProduct& falderProduct()
{
    static const PanelProduct product {
        "Falder",
        falderPanelTable(),
        { FalderArtwork::FalderPanel_jpg, FalderArtwork::FalderPanel_jpgSize },
        {
            { FilmStrips::Knob41_png, FilmStrips::Knob41_pngSize },
            { FilmStrips::Knob6_png, FilmStrips::Knob6_pngSize },
            { FilmStrips::Knob4_png, FilmStrips::Knob4_pngSize },
            { FilmStrips::Knob5_png, FilmStrips::Knob5_pngSize },
            { FalderArtwork::FalderKnob7_png, FalderArtwork::FalderKnob7_pngSize },
            { FilmStrips::Switch3_png, FilmStrips::Switch3_pngSize },
            { FilmStrips::Switch2_png, FilmStrips::Switch2_pngSize },
        },
        { { 10, knob41 }, { 6, knob6 }, { 5, knob5 }, { 4, knob4 }, { 7, knob7 } },
        PanelProduct::noStrip,      // any other step count draws nothing
        switch2,
        switch3,
        PanelProduct::UpdateObjects::newPerRequest,
        UpdateRequestMethod::get,
        false,                      // reads the file Orbanth2 writes, never writes it
    };
    return product;
}
