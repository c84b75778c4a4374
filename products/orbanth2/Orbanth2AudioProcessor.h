/*
 * Declares the Orbanth2 processor: the shared panel processor with its own editor.
 */
#pragma once

#include "panel/PanelAudioProcessor.h"

class Orbanth2AudioProcessor : public PanelAudioProcessor
{
public:
    Orbanth2AudioProcessor();
    juce::AudioProcessorEditor* createEditor() override;
};
