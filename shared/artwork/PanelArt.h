#pragma once

#include <cstdint>

// How a product's panel photograph and its own film strips look, written beside its
// panel table (products/<name>/<Name>Art.cpp). The artwork generator (tools/artwork)
// draws the images from it and from the table; the plug-ins never compile it.
struct PanelArt
{
    enum class Finish { brushed, painted };

    // A knob strip of the product's own, in its artwork folder: square frames stacked
    // from top to bottom.
    struct KnobStrip
    {
        const char* fileName;
        int frameSize;
        int frames;
    };

    // A legend printed in place of a control's name.
    struct Legend
    {
        const char* control;
        const char* text;
    };

    const char* displayName;        // printed on the panel
    const char* model;              // the line under the name

    Finish finish;
    std::uint32_t panel;            // colours as 0xAARRGGBB
    std::uint32_t legend;           // control names and scale marks
    std::uint32_t accent;           // the product name
    std::uint32_t skirt;            // the ring under each knob cap

    const char* photoFile;          // in products/<name>/artwork/
    int photoWidth, photoHeight;
    bool progressiveJpeg;           // else baseline

    const KnobStrip* ownStrips = nullptr;   int ownStripCount = 0;
    const Legend* legends = nullptr;        int legendCount = 0;
};
