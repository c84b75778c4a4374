/*
 * Declares the Velmora processor: the shared panel processor with its own editor.
 */
#pragma once

#include "panel/PanelAudioProcessor.h"

class VelmoraAudioProcessor : public PanelAudioProcessor
{
public:
    VelmoraAudioProcessor();
    juce::AudioProcessorEditor* createEditor() override;
};
