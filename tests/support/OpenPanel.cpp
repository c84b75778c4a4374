/*
 * Hosts one panel instance the way a host would. The constructor makes the editor through
 * createEditorIfNeeded and shows it as an undecorated desktop window. closeEditor tells the
 * processor before deleting the editor. The remaining helpers pump the message loop until the
 * window holds focus or the editor's timer has run a tick.
 */
#include "OpenPanel.h"

#include "Waits.h"

#include "VelmoraAudioProcessor.h"

OpenPanel::OpenPanel (std::unique_ptr<PanelAudioProcessor> processor)
    : instance (processor != nullptr ? std::move (processor) : std::make_unique<VelmoraAudioProcessor>())
{
    openEditor();
}

void OpenPanel::openEditor()
{
    // If the result is null or not a PanelEditor, the panel stays closed and isOpen reports false.
    panelEditor = dynamic_cast<PanelEditor*> (instance->createEditorIfNeeded());
    if (panelEditor == nullptr)
        return;

    // A window of its own, without decoration: screen and editor coordinates differ
    // by the window's position only.
    panelEditor->setTopLeftPosition (40, 40);
    panelEditor->addToDesktop (0);
    panelEditor->setVisible (true);
    pumpUntil ([this] { return panelEditor->isShowing(); }, 5000);
}

OpenPanel::~OpenPanel()
{
    closeEditor();
}

void OpenPanel::closeEditor()
{
    if (panelEditor == nullptr)
        return;

    instance->editorBeingDeleted (panelEditor);
    delete panelEditor;
    panelEditor = nullptr;
}

bool OpenPanel::bringToFront()
{
    panelEditor->toFront (true);
    return pumpUntil ([this]
    {
        auto* peer = panelEditor->getPeer();
        return peer != nullptr && peer->isFocused() && juce::Process::isForegroundProcess();
    }, 5000);
}

bool OpenPanel::waitForTick()
{
    auto& knob = panelEditor->getKnob (0);
    const double stored = juce::jlimit (knob.getMinimum(), knob.getMaximum(), (double) state().getKnobValue (0));
    // For example, with a range of 0 to 10, a stored 0 moves the knob to 10; any other stored
    // value moves it to 0.
    const double away = stored == knob.getMinimum() ? knob.getMaximum() : knob.getMinimum();

    knob.setValue (away, juce::dontSendNotification);
    state().setStateChanged();
    return pumpUntil ([&] { return knob.getValue() != away; });
}

juce::Point<int> OpenPanel::screenPoint (juce::Component& c, juce::Point<int> local) const
{
    return c.localPointToGlobal (local);
}

juce::Point<int> OpenPanel::screenCentre (juce::Component& c) const
{
    return c.getScreenBounds().getCentre();
}
