/*
 * Binds the Drosk product to the shared panel processor; each new editor gets the processor's
 * layout and state.
 */
#include "DroskAudioProcessor.h"

#include "DroskAudioProcessorEditor.h"
#include "DroskPanel.h"

DroskAudioProcessor::DroskAudioProcessor() : PanelAudioProcessor (droskProduct()) {}

juce::AudioProcessorEditor* DroskAudioProcessor::createEditor()
{
    return new DroskAudioProcessorEditor (*this, getPanelLayout(), getPanelState());
}
