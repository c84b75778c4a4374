/*
 * Ystel panel look for the artwork generator: a brushed finish, four 0xAARRGGBB colours, a 1600 by
 * 292 baseline photograph, and its own strip of 6 square frames of 124 units each.
 */
#include "YstelPanel.h"
#include "artwork/PanelArt.h"

namespace
{
    // In place of the shared six-frame strip.
    const PanelArt::KnobStrip ownStrips[] = {
        { "YstelKnob6.png", 124, 6 },
    };
}

// Built on the first call and returned by reference from then on.
const PanelArt& ystelPanelArt()
{
    static const PanelArt art {
        .displayName = "YSTEL",
        .model = "INPUT STAGE",
        .finish = PanelArt::Finish::brushed,
        .panel = 0xffc9b68f, .legend = 0xff1d1a15, .accent = 0xff1d1a15, .skirt = 0xff2b2824,
        .photoFile = "YstelPanel.jpg", .photoWidth = 1600, .photoHeight = 292,
        .progressiveJpeg = false,
        .ownStrips = ownStrips, .ownStripCount = (int) std::size (ownStrips),
    };
    return art;
}
