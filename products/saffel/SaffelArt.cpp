/*
 * Saffel panel look for the artwork generator: name and model lines, a painted finish, four
 * 0xAARRGGBB colours and a 1600 by 292 baseline photograph.
 */
#include "SaffelPanel.h"
#include "artwork/PanelArt.h"

const PanelArt& saffelPanelArt()
{
    static const PanelArt art {
        .displayName = "SAFFEL",
        .model = "EQUALIZER  COMPRESSOR",
        .finish = PanelArt::Finish::painted,
        .panel = 0xffd9cfb8, .legend = 0xff2e241b, .accent = 0xff5b2a1c, .skirt = 0xff3a3430,
        .photoFile = "SaffelPanel.jpg", .photoWidth = 1600, .photoHeight = 292,
        .progressiveJpeg = false,
    };
    return art;
}
