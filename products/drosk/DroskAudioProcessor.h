/*
 * Declares the Drosk processor: the shared panel processor with its own editor.
 */
#pragma once

#include "panel/PanelAudioProcessor.h"

class DroskAudioProcessor : public PanelAudioProcessor
{
public:
    DroskAudioProcessor();
    juce::AudioProcessorEditor* createEditor() override;
};
