/*
 * Orbanth2's editor adds nothing of its own and forwards processor, layout and state to
 * PanelEditor.
 */
#include "Orbanth2AudioProcessorEditor.h"

#include "Orbanth2AudioProcessor.h"

Orbanth2AudioProcessorEditor::Orbanth2AudioProcessorEditor (Orbanth2AudioProcessor& processor,
                                                            PanelLayout* layout, PanelState* state)
    : PanelEditor (processor, layout, state)
{
}
