#pragma once

#include "UpdateRequestMethod.h"
#include "PanelTable.h"

#include <vector>

// Everything by which one product's panel differs from another's: its table and
// images, and the few behaviours the products choose differently. The processor and
// editor templates read nothing else of the product.

struct EmbeddedImage
{
    const void* data;
    int size;
};

// A knob whose step count is `steps` shows strip number `strip` (an index into
// PanelProduct::strips).
struct StripChoice
{
    int steps;
    int strip;
};

struct PanelProduct
{
    static constexpr int noStrip = -1;

    enum class UpdateObjects
    {
        onePerEditor,       // one object for the editor's life; a request while it runs is dropped
        newPerRequest       // a fresh object for every request; only the newest is polled
    };

    const char* pluginName;
    const PanelTable& table;

    EmbeddedImage background;
    std::vector<EmbeddedImage> strips;          // decoded in this order by every editor
    std::vector<StripChoice> knobStrips;        // tested in this order
    int otherKnobStrip = noStrip;               // for a step count no choice lists
    int twoPositionSwitchStrip = noStrip;
    int otherSwitchStrip = noStrip;

    UpdateObjects updateObjects = UpdateObjects::newPerRequest;
    UpdateRequestMethod updateRequest = UpdateRequestMethod::get;
    bool layoutWritesSettings = true;
    bool steppedKnobsGetRange = true;           // range 0 to 1 in steps of 1 / steps
    bool stateHasDeclaration = true;            // the state document's XML declaration
};
