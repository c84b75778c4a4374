/*
 * Binds the Saffel product to the shared panel processor; each new editor gets the processor's
 * layout and state.
 */
#include "SaffelAudioProcessor.h"

#include "SaffelAudioProcessorEditor.h"
#include "SaffelPanel.h"

SaffelAudioProcessor::SaffelAudioProcessor() : PanelAudioProcessor (saffelProduct()) {}

juce::AudioProcessorEditor* SaffelAudioProcessor::createEditor()
{
    return new SaffelAudioProcessorEditor (*this, getPanelLayout(), getPanelState());
}
