/*
 * Declares Saffel's editor, a PanelEditor built from processor, layout and state.
 */
#pragma once

#include "panel/PanelEditor.h"

class SaffelAudioProcessor;

class SaffelAudioProcessorEditor : public PanelEditor
{
public:
    SaffelAudioProcessorEditor (SaffelAudioProcessor& processor, PanelLayout* layout, PanelState* state);
};
