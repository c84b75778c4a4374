/*
 * Velmora's editor adds nothing of its own and forwards processor, layout and state to
 * PanelEditor.
 */
#include "VelmoraAudioProcessorEditor.h"

#include "VelmoraAudioProcessor.h"

VelmoraAudioProcessorEditor::VelmoraAudioProcessorEditor (VelmoraAudioProcessor& processor,
                                                          PanelLayout* layout, PanelState* state)
    : PanelEditor (processor, layout, state)
{
}
