/*
 * Saffel's editor adds nothing of its own and forwards processor, layout and state to PanelEditor.
 */
#include "SaffelAudioProcessorEditor.h"

#include "SaffelAudioProcessor.h"

SaffelAudioProcessorEditor::SaffelAudioProcessorEditor (SaffelAudioProcessor& processor,
                                                      PanelLayout* layout, PanelState* state)
    : PanelEditor (processor, layout, state)
{
}
