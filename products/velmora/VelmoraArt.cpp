/*
 * Velmora panel look for the artwork generator: name and model lines, a brushed finish, four
 * 0xAARRGGBB colours and a 1600 by 292 baseline photograph.
 */
#include "VelmoraPanel.h"
#include "artwork/PanelArt.h"

const PanelArt& velmoraPanelArt()
{
    static const PanelArt art {
        .displayName = "VELMORA",
        .model = "DUAL PROGRAM EQUALIZER",
        .finish = PanelArt::Finish::brushed,
        .panel = 0xffb9bcbf, .legend = 0xff17181a, .accent = 0xff7a1f1b, .skirt = 0xff2a2b2e,
        .photoFile = "VelmoraPanel.jpg", .photoWidth = 1600, .photoHeight = 292,
        .progressiveJpeg = false,
    };
    return art;
}
