/*
 * Declares the Falder processor: the shared panel processor with its own editor.
 */
#pragma once

#include "panel/PanelAudioProcessor.h"

class FalderAudioProcessor : public PanelAudioProcessor
{
public:
    FalderAudioProcessor();
    juce::AudioProcessorEditor* createEditor() override;
};
