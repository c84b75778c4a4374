#pragma once

#include "PanelTable.h"
#include "UpdateRequestMethod.h"

#include <vector>

// Everything by which one product's panel differs from another's: its table and
// images, and the few behaviours the products choose differently. The processor and
// editor templates read nothing else of the product.

struct EmbeddedImage
{
    const void* data;
    int size;
};

// One film strip the editor decodes, and the controls it is for: a knob strip by its
// frame count (the name the knob strip rule knows it by), a switch strip by its
// position count.
struct FilmStrip
{
    EmbeddedImage image;
    int knobFrames = 0;
    int switchPositions = 0;

    static FilmStrip forKnobs (const void* data, int size, int frames)        { return { { data, size }, frames, 0 }; }
    static FilmStrip forSwitches (const void* data, int size, int positions)  { return { { data, size }, 0, positions }; }
};

struct PanelProduct
{
    enum class UpdateObjects
    {
        onePerEditor,       // one object for the editor's life; a request while it runs is dropped
        newPerRequest       // a fresh object for every request; only the newest is polled
    };

    const char* pluginName;
    const PanelTable& table;
    const KnobStripRule& knobStrips;            // written beside the table: the artwork generator reads it too

    EmbeddedImage background;
    std::vector<FilmStrip> strips;              // decoded in this order by every editor

    UpdateObjects updateObjects = UpdateObjects::newPerRequest;
    UpdateRequestMethod updateRequest = UpdateRequestMethod::get;
    bool layoutWritesSettings = true;
    bool stateHasDeclaration = true;            // the state document's XML declaration
};
