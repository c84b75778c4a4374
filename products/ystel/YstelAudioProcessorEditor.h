/*
 * Declares Ystel's editor, a PanelEditor built from processor, layout and state.
 */
#pragma once

#include "panel/PanelEditor.h"

class YstelAudioProcessor;

class YstelAudioProcessorEditor : public PanelEditor
{
public:
    YstelAudioProcessorEditor (YstelAudioProcessor& processor, PanelLayout* layout, PanelState* state);
};
