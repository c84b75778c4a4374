/*
 * Binds the Falder product to the shared panel processor; each new editor gets the processor's
 * layout and state.
 */
#include "FalderAudioProcessor.h"

#include "FalderAudioProcessorEditor.h"
#include "FalderPanel.h"

FalderAudioProcessor::FalderAudioProcessor() : PanelAudioProcessor (falderProduct()) {}

juce::AudioProcessorEditor* FalderAudioProcessor::createEditor()
{
    return new FalderAudioProcessorEditor (*this, getPanelLayout(), getPanelState());
}
