/*
 * Assembles Falder's product once, on first call, from its table, strip rule and embedded
 * photograph, passing its own 7-frame knob strip to SharedStrips::forPanel for LowFreq's 7 steps.
 */
#include "FalderPanel.h"

#include "artwork/SharedStrips.h"
#include "FalderArtwork.h"

const PanelProduct& falderProduct()
{
    static const PanelProduct product {
        .pluginName = "Falder",
        .table = falderPanelTable(),
        .knobStrips = falderKnobStrips(),
        .background = { FalderArtwork::FalderPanel_jpg, FalderArtwork::FalderPanel_jpgSize },
        .strips = SharedStrips::forPanel (
            falderPanelTable(), falderKnobStrips(),
            { FilmStrip::forKnobs (FalderArtwork::FalderKnob7_png, FalderArtwork::FalderKnob7_pngSize, 7) }),
        .updateObjects = PanelProduct::UpdateObjects::newPerRequest,
        .layoutWritesSettings = false,      // reads the file Orbanth2 writes, never writes it
    };
    // The same object is returned on every call, so callers may keep the reference.
    return product;
}
