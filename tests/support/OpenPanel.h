#pragma once

// A plug-in instance of the panel code with its editor open in a real window on
// the X server, as a host makes and shows it.
#include "panel/PanelEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One plug-in instance with its editor made the way a host makes it
// (createEditorIfNeeded) and shown as a window of its own on the X server.
class OpenPanel
{
public:
    explicit OpenPanel (std::unique_ptr<PanelAudioProcessor> processor = {});
    ~OpenPanel();

    PanelAudioProcessor& processor() const   { return *instance; }
    PanelEditor& editor() const              { return *panelEditor; }
    PanelState& state() const                { return *instance->getPanelState(); }
    const PanelLayout& layout() const        { return *instance->getPanelLayout(); }
    bool isOpen() const                      { return panelEditor != nullptr; }

    // As a host opens and closes the plug-in view; the constructor opens it.
    void openEditor();
    void closeEditor();

    // The window in front and holding the keyboard focus: a popup menu of a process
    // without focus closes itself.
    bool bringToFront();

    // Waits until the editor's timer has run at least one whole tick. Nudges knob 0's
    // picture away from its stored value and waits for the tick that puts it back.
    bool waitForTick();

    juce::Point<int> screenPoint (juce::Component& c, juce::Point<int> local) const;
    juce::Point<int> screenCentre (juce::Component& c) const;

private:
    std::unique_ptr<PanelAudioProcessor> instance;
    PanelEditor* panelEditor = nullptr;
};
