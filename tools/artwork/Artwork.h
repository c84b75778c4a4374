#pragma once

#include <juce_graphics/juce_graphics.h>

#include "panel/PanelTable.h"

#include <functional>
#include <vector>

namespace artwork
{
    // One film strip file: square frames stacked from top to bottom.
    struct StripFile
    {
        enum Kind { knob, switch2, switch3 };

        const char* fileName;
        int frameSize;
        int frames;
        Kind kind;
    };

    struct PanelStyle
    {
        enum Finish { brushed, painted };

        Finish finish;
        juce::Colour panel;
        juce::Colour legend;        // control names and scale marks
        juce::Colour accent;        // the product name
        juce::Colour skirt;         // the ring under each knob cap
        const char* model;          // a line under the product name
    };

    struct ProductArt
    {
        const char* folder;                     // products/<folder>/artwork/
        const char* displayName;                // printed on the panel
        std::function<const PanelTable&()> table;
        std::function<const KnobStripRule&()> knobStrips;
        const char* photoFile;
        int photoWidth, photoHeight;
        bool progressive;                       // else baseline
        std::vector<StripFile> ownStrips;       // in the product's artwork folder
        PanelStyle style;
        std::vector<std::pair<const char*, const char*>> legends;   // control name, shorter legend
    };

    const std::vector<ProductArt>& products();
    const std::vector<StripFile>& sharedStrips();   // shared/artwork/strips/

    // Frames of the strip a knob shows (0: none), and the frames it can reach.
    int knobFrames (const ProductArt&, const KnobRow&);
    std::vector<int> reachableFrames (const ProductArt&, const KnobRow&);

    // Pointer angle in radians from straight up, clockwise, for frame k of n.
    float frameAngle (int k, int n);

    juce::Image drawKnobStrip (int frameSize, int frames);
    juce::Image drawSwitchStrip (int frameSize, int positions);
    juce::Image drawPhotograph (const ProductArt&);

    bool writePng (const juce::Image&, const juce::File&);
    bool writeJpeg (const juce::Image&, const juce::File&, bool progressive, int quality);
}
