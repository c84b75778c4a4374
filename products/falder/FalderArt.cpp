#include "FalderPanel.h"
#include "artwork/PanelArt.h"

namespace
{
    const PanelArt::KnobStrip ownStrips[] = {
        { "FalderKnob7.png", 250, 7 },
    };

    // A legend the panel has no room for in full.
    const PanelArt::Legend legends[] = {
        { "Phasendrehung", "PHASE" },
    };
}

const PanelArt& falderPanelArt()
{
    static const PanelArt art {
        .displayName = "FALDER",
        .model = "CHANNEL STRIP",
        .finish = PanelArt::Finish::painted,
        .panel = 0xff5d6866, .legend = 0xfff1efe8, .accent = 0xffe8c66a, .skirt = 0xffb0b3b6,
        // One row more than twice the base height, as the editor expects it.
        .photoFile = "FalderPanel.jpg", .photoWidth = 1600, .photoHeight = 439,
        .progressiveJpeg = true,
        .ownStrips = ownStrips, .ownStripCount = (int) std::size (ownStrips),
        .legends = legends, .legendCount = (int) std::size (legends),
    };
    return art;
}
