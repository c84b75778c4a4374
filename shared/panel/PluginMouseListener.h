#pragma once

#include "PanelState.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Turns mouse presses on the panel into requests in PanelState; the editor's timer
// acts on them. A click-area listener carries its row; the editor-wide listener
// opens the panel menu on a right-button press.
class PluginMouseListener : public juce::MouseListener
{
public:
    static constexpr int hotspotIndexLimit = 100;
    static constexpr int panelListenerIndex = 256;

    // Ids of the panel menu's items.
    enum MenuItem
    {
        sizeXS = 1, sizeS, sizeM, sizeL, sizeXL,
        searchForUpdate
    };

    PluginMouseListener (int index, PanelState* state);
    ~PluginMouseListener() override = default;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int getIndex() const noexcept { return index; }

    static juce::PopupMenu makePanelMenu();
    static void applyMenuChoice (int itemId, PanelState& state);

private:
    int index;
    bool pressed = false;
    PanelState* panelState;
};
