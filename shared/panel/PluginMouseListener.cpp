#include "PluginMouseListener.h"

PluginMouseListener::PluginMouseListener (int listenerIndex, PanelState* state)
    : index (listenerIndex), panelState (state)
{
}

juce::PopupMenu PluginMouseListener::makePanelMenu()
{
    juce::PopupMenu menu;
    menu.addItem (sizeXS, "XS");
    menu.addItem (sizeS, "S");
    menu.addItem (sizeM, "M");
    menu.addItem (sizeL, "L");
    menu.addItem (sizeXL, "XL");
    menu.addSeparator();
    menu.addItem (searchForUpdate, "Search for Update");
    return menu;
}

void PluginMouseListener::applyMenuChoice (int itemId, PanelState& state)
{
    switch (itemId)
    {
        case sizeXS: state.setScale (0.0f);  break;
        case sizeS:  state.setScale (0.25f); break;
        case sizeM:  state.setScale (0.5f);  break;
        case sizeL:  state.setScale (0.75f); break;
        case sizeXL: state.setScale (1.0f);  break;
        case searchForUpdate: state.setUpdateRequested(); break;
        default: break;   // dismissed
    }
}

void PluginMouseListener::mouseDown (const juce::MouseEvent&)
{
    pressed = true;

    if (index < hotspotIndexLimit)
    {
        panelState->postHotspotClick (index);
        return;
    }

    // The live button state, not the event's copy of it.
    if (index == panelListenerIndex
        && juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown())
    {
        // Synchronous: the message loop keeps running (and the editor keeps
        // ticking) while the menu is open. Nothing of this listener is used after
        // the menu returns but the state pointer, which the processor owns.
        auto* state = panelState;
        const int chosen = makePanelMenu().show();
        applyMenuChoice (chosen, *state);
    }
}

void PluginMouseListener::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
}
