/*
 * Declares Velmora's editor, a PanelEditor built from processor, layout and state.
 */
#pragma once

#include "panel/PanelEditor.h"

class VelmoraAudioProcessor;

class VelmoraAudioProcessorEditor : public PanelEditor
{
public:
    VelmoraAudioProcessorEditor (VelmoraAudioProcessor& processor, PanelLayout* layout, PanelState* state);
};
