/*
 * Declares Falder's editor, a PanelEditor built from processor, layout and state.
 */
#pragma once

#include "panel/PanelEditor.h"

class FalderAudioProcessor;

class FalderAudioProcessorEditor : public PanelEditor
{
public:
    FalderAudioProcessorEditor (FalderAudioProcessor& processor, PanelLayout* layout, PanelState* state);
};
