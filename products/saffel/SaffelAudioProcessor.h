/*
 * Declares the Saffel processor: the shared panel processor with its own editor.
 */
#pragma once

#include "panel/PanelAudioProcessor.h"

class SaffelAudioProcessor : public PanelAudioProcessor
{
public:
    SaffelAudioProcessor();
    juce::AudioProcessorEditor* createEditor() override;
};
