/*
 * Drosk panel look for the artwork generator: name and model lines, a brushed finish, four
 * 0xAARRGGBB colours and a 1600 by 438 baseline photograph, twice the 800 by 219 table.
 */
#include "DroskPanel.h"
#include "artwork/PanelArt.h"

const PanelArt& droskPanelArt()
{
    static const PanelArt art {
        .displayName = "DROSK",
        .model = "STEREO COMPRESSOR",
        .finish = PanelArt::Finish::brushed,
        .panel = 0xff2b2c2f, .legend = 0xffe8e6df, .accent = 0xffd9a441, .skirt = 0xffa9abae,
        .photoFile = "DroskPanel.jpg", .photoWidth = 1600, .photoHeight = 438,
        .progressiveJpeg = false,
    };
    return art;
}
