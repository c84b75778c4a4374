/*
 * Orbanth2 panel look for the artwork generator: name and model lines, a painted finish, four
 * 0xAARRGGBB colours and a 1600 by 292 baseline photograph.
 */
#include "Orbanth2Panel.h"
#include "artwork/PanelArt.h"

const PanelArt& orbanth2PanelArt()
{
    static const PanelArt art {
        .displayName = "ORBANTH 2",
        .model = "DYNAMICS PROCESSOR",
        .finish = PanelArt::Finish::painted,
        .panel = 0xff1f3550, .legend = 0xffe9ecef, .accent = 0xffe0b050, .skirt = 0xffb5b8bc,
        .photoFile = "Orbanth2Panel.jpg", .photoWidth = 1600, .photoHeight = 292,
        .progressiveJpeg = false,
    };
    return art;
}
