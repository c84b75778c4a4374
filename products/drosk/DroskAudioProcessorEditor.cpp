/*
 * Drosk's editor adds nothing of its own and forwards processor, layout and state to PanelEditor.
 */
#include "DroskAudioProcessorEditor.h"

#include "DroskAudioProcessor.h"

DroskAudioProcessorEditor::DroskAudioProcessorEditor (DroskAudioProcessor& processor,
                                                      PanelLayout* layout, PanelState* state)
    : PanelEditor (processor, layout, state)
{
}
