/*
 * Declares Drosk's editor, a PanelEditor built from processor, layout and state.
 */
#pragma once

#include "panel/PanelEditor.h"

class DroskAudioProcessor;

class DroskAudioProcessorEditor : public PanelEditor
{
public:
    DroskAudioProcessorEditor (DroskAudioProcessor& processor, PanelLayout* layout, PanelState* state);
};
