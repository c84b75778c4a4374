/*
 * Binds the Orbanth2 product to the shared panel processor; each new editor gets the processor's
 * layout and state.
 */
#include "Orbanth2AudioProcessor.h"

#include "Orbanth2AudioProcessorEditor.h"
#include "Orbanth2Panel.h"

Orbanth2AudioProcessor::Orbanth2AudioProcessor() : PanelAudioProcessor (orbanth2Product()) {}

juce::AudioProcessorEditor* Orbanth2AudioProcessor::createEditor()
{
    return new Orbanth2AudioProcessorEditor (*this, getPanelLayout(), getPanelState());
}
