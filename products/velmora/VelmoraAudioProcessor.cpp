/*
 * Binds the Velmora product to the shared panel processor; each new editor gets the processor's
 * layout and state.
 */
#include "VelmoraAudioProcessor.h"

#include "VelmoraAudioProcessorEditor.h"
#include "VelmoraPanel.h"

VelmoraAudioProcessor::VelmoraAudioProcessor() : PanelAudioProcessor (velmoraProduct()) {}

juce::AudioProcessorEditor* VelmoraAudioProcessor::createEditor()
{
    return new VelmoraAudioProcessorEditor (*this, getPanelLayout(), getPanelState());
}
