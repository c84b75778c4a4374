/*
 * Declares Orbanth2's editor, a PanelEditor built from the processor, its layout and its state.
 */
#pragma once

#include "panel/PanelEditor.h"

class Orbanth2AudioProcessor;

class Orbanth2AudioProcessorEditor : public PanelEditor
{
public:
    Orbanth2AudioProcessorEditor (Orbanth2AudioProcessor& processor, PanelLayout* layout, PanelState* state);
};
