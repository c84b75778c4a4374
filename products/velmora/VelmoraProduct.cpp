#include "VelmoraPanel.h"

#include "FilmStrips.h"
#include "VelmoraArtwork.h"

namespace
{
    // Strip numbers in the order the editor decodes them.
    enum { knob41, knob3, knob6, knob4, knob5, knob11, knob9, switch3, switch2 };
}

const PanelProduct& velmoraProduct()
{
    static const PanelProduct product {
        "Velmora",
        velmoraPanelTable(),
        { VelmoraArtwork::VelmoraPanel_jpg, VelmoraArtwork::VelmoraPanel_jpgSize },
        {
            { FilmStrips::Knob41_png, FilmStrips::Knob41_pngSize },
            { FilmStrips::Knob3_png, FilmStrips::Knob3_pngSize },
            { FilmStrips::Knob6_png, FilmStrips::Knob6_pngSize },
            { FilmStrips::Knob4_png, FilmStrips::Knob4_pngSize },
            { FilmStrips::Knob5_png, FilmStrips::Knob5_pngSize },
            { FilmStrips::Knob11_png, FilmStrips::Knob11_pngSize },
            { FilmStrips::Knob9_png, FilmStrips::Knob9_pngSize },
            { FilmStrips::Switch3_png, FilmStrips::Switch3_pngSize },
            { FilmStrips::Switch2_png, FilmStrips::Switch2_pngSize },
        },
        { { 10, knob41 }, { 6, knob6 }, { 5, knob5 }, { 3, knob3 }, { 4, knob4 }, { 9, knob9 }, { 11, knob11 } },
        knob41,     // every other step count
        switch2,
        switch3,
        PanelProduct::UpdateObjects::onePerEditor,
    };
    return product;
}
