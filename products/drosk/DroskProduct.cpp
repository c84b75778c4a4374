#include "DroskPanel.h"

#include "DroskArtwork.h"
#include "FilmStrips.h"

namespace
{
    // Strip numbers in the order the editor decodes them.
    enum { knob41, knob3, knob6, knob4, knob5, switch3, switch2 };

   #if DROSK_X86_BUILD
    // The 32-bit build comes from the product's earlier source: it posts its update
    // check and writes its state without the XML declaration. Both forms load in
    // every build.
    constexpr auto updateRequest = UpdateRequestMethod::postEmptyBody;
    constexpr bool stateHasDeclaration = false;
   #else
    constexpr auto updateRequest = UpdateRequestMethod::get;
    constexpr bool stateHasDeclaration = true;
   #endif
}

const PanelProduct& droskProduct()
{
    static const PanelProduct product {
        "Drosk",
        droskPanelTable(),
        { DroskArtwork::DroskPanel_jpg, DroskArtwork::DroskPanel_jpgSize },
        {
            { FilmStrips::Knob41_png, FilmStrips::Knob41_pngSize },
            { FilmStrips::Knob3_png, FilmStrips::Knob3_pngSize },
            { FilmStrips::Knob6_png, FilmStrips::Knob6_pngSize },
            { FilmStrips::Knob4_png, FilmStrips::Knob4_pngSize },
            { FilmStrips::Knob5_png, FilmStrips::Knob5_pngSize },
            { FilmStrips::Switch3_png, FilmStrips::Switch3_pngSize },
            { FilmStrips::Switch2_png, FilmStrips::Switch2_pngSize },
        },
        { { 10, knob41 }, { 6, knob6 }, { 5, knob5 }, { 3, knob3 }, { 4, knob4 } },
        PanelProduct::noStrip,      // no fallback: another step count shows nothing
        switch2,
        switch3,
        PanelProduct::UpdateObjects::newPerRequest,
        updateRequest,
        true,                       // the layout writes the settings file
        true,                       // stepped knobs get a range
        stateHasDeclaration,
    };
    return product;
}
