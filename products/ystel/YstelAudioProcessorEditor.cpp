/*
 * Ystel's editor adds nothing of its own and forwards processor, layout and state to PanelEditor.
 */
#include "YstelAudioProcessorEditor.h"

#include "YstelAudioProcessor.h"

YstelAudioProcessorEditor::YstelAudioProcessorEditor (YstelAudioProcessor& processor,
                                                      PanelLayout* layout, PanelState* state)
    : PanelEditor (processor, layout, state)
{
}
