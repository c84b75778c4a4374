/*
 * Falder's editor adds nothing of its own and forwards processor, layout and state to PanelEditor.
 */
#include "FalderAudioProcessorEditor.h"

#include "FalderAudioProcessor.h"

FalderAudioProcessorEditor::FalderAudioProcessorEditor (FalderAudioProcessor& processor,
                                                        PanelLayout* layout, PanelState* state)
    : PanelEditor (processor, layout, state)
{
}
