/*
 * Declares the Ystel processor: the shared panel processor with its own editor.
 */
#pragma once

#include "panel/PanelAudioProcessor.h"

class YstelAudioProcessor : public PanelAudioProcessor
{
public:
    YstelAudioProcessor();
    juce::AudioProcessorEditor* createEditor() override;
};
