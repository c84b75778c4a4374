/*
 * Binds the Ystel product to the shared panel processor; each new editor gets the processor's
 * layout and state.
 */
#include "YstelAudioProcessor.h"

#include "YstelAudioProcessorEditor.h"
#include "YstelPanel.h"

YstelAudioProcessor::YstelAudioProcessor() : PanelAudioProcessor (ystelProduct()) {}

juce::AudioProcessorEditor* YstelAudioProcessor::createEditor()
{
    return new YstelAudioProcessorEditor (*this, getPanelLayout(), getPanelState());
}
