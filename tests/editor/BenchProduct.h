#pragma once

// A small product of the test's own for what Velmora's table lacks: a 3-position
// switch, every click-area action code (and one that is none), film strips of one
// flat colour per frame so a snapshot tells which frame a control draws, and a
// photograph that does not decode.
#include "panel/PanelAudioProcessor.h"

#include <juce_graphics/juce_graphics.h>

namespace Bench
{
    enum Switches { threePosition = 0, twoPosition = 1 };

    // Click-area rows: what each does to which switch.
    enum Rows
    {
        threeUp, threeToggle, threeDown, threeMiddle, threeUnknownAction,
        twoMiddle, twoToggle
    };

    const PanelProduct& product();

    // The flat colour of frame `frame` in the strips of this product.
    juce::Colour frameColour (int frame);
}

class BenchProcessor : public PanelAudioProcessor
{
public:
    BenchProcessor();
    juce::AudioProcessorEditor* createEditor() override;
};
