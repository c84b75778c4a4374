#include "PanelEditor.h"

#include "UpdateDialog.h"

namespace
{
    // The first decoded strip whose entry matches, or none.
    template <typename Matches>
    juce::Image stripWhere (const PanelProduct& product, const std::vector<juce::Image>& strips, Matches matches)
    {
        for (size_t s = 0; s < strips.size(); ++s)
            if (matches (product.strips[s]))
                return strips[s];

        return {};
    }

    // A strip's frames are square: its frame count is its height over its width.
    void giveStrip (Knob& control, const juce::Image& strip)
    {
        control.setFilmStrip (strip, strip.isValid() ? strip.getHeight() / strip.getWidth() : 0);
    }
}

PanelEditor::PanelEditor (PanelAudioProcessor& processor, PanelLayout* layout, PanelState* state)
    : juce::AudioProcessorEditor (processor),
      product (processor.getProduct())
{
    if (product.updateObjects == PanelProduct::UpdateObjects::onePerEditor)
        updateCheck = std::make_shared<CheckRecallUpdates> (product.updateRequest);

    startTimer (tickMilliseconds);

    panelLayout = layout;
    panelState = state;

    settingsFile = std::make_unique<SettingsFile> (panelState, panelLayout);
    settingsFile->read();

    background = juce::ImageCache::getFromMemory (product.background.data, product.background.size);

    panelListener = std::make_unique<PluginMouseListener> (PluginMouseListener::panelListenerIndex, panelState);
    addMouseListener (panelListener.get(), true);

    std::vector<juce::Image> strips;
    for (const auto& strip : product.strips)
        strips.push_back (juce::ImageFileFormat::loadFrom (strip.image.data, (size_t) strip.image.size));

    for (int i = 0; i < panelLayout->getKnobCount(); ++i)
    {
        auto& knob = *knobs.emplace_back (std::make_unique<Knob> (i));
        knob.addListener (this);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        addAndMakeVisible (knob);

        const int steps = panelLayout->getKnobSteps (i);
        const int frames = knobStripFrames (product.knobStrips, steps);
        giveStrip (knob, stripWhere (product, strips, [frames] (const FilmStrip& s)
                                     { return frames > 0 && s.knobFrames == frames; }));

        if (product.knobStrips.steppedKnobsGetRange && panelLayout->isKnobStepped (i) && steps > 0)
            knob.setRange (0.0, 1.0, (double) (1.0f / (float) steps));

        knob.setValue ((double) panelState->getKnobValue (i), juce::sendNotificationAsync);
    }

    for (int j = 0; j < panelLayout->getSwitchCount(); ++j)
    {
        auto& control = *switches.emplace_back (std::make_unique<Knob> (j));
        control.setRange (0.0, 1.0, 0.0);
        control.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        addAndMakeVisible (control);
        control.setValue ((double) panelState->getSwitchValue (j), juce::sendNotificationAsync);

        const int positions = switchStripPositions (panelLayout->getSwitchSteps (j));
        giveStrip (control, stripWhere (product, strips, [positions] (const FilmStrip& s)
                                        { return s.switchPositions == positions; }));
    }

    for (int k = 0; k < panelLayout->getHotspotCount(); ++k)
    {
        auto& button = *hotspots.emplace_back (std::make_unique<juce::ImageButton> ("new btn"));
        addAndMakeVisible (button);

        auto& listener = *hotspotListeners.emplace_back (std::make_unique<PluginMouseListener> (k, panelState));
        button.addMouseListener (&listener, true);

        // No images: nothing is drawn, and the threshold 0 lets the whole
        // rectangle take clicks.
        const juce::Colour overlay (0x99999999);
        button.setImages (false, false, false,
                          juce::Image(), 1.0f, overlay,
                          juce::Image(), 1.0f, overlay,
                          juce::Image(), 1.0f, overlay, 0.0f);
        button.toFront (true);
    }

    seenKnobValues.resize (knobs.size());

    // Lays the panel out at the scale the settings file gave, before it is shown.
    setSize (panelLayout->getBaseWidth(), panelLayout->getBaseHeight());
}

PanelEditor::~PanelEditor()
{
    for (auto& knob : knobs)
    {
        knob->removeListener (this);
        knob.reset();
    }

    for (size_t k = 0; k < hotspots.size(); ++k)
    {
        hotspots[k].reset();
        hotspotListeners[k].reset();
    }

    switches.clear();

    removeMouseListener (panelListener.get());
    panelListener.reset();

    background = juce::Image();
    stopTimer();
    settingsFile.reset();

    // A worker still running on the update object keeps it alive by itself.
    updateCheck.reset();
}

int PanelEditor::scaled (int length, float scale) noexcept
{
    const float c = (float) length;
    const float result = c * scale + c;
    return (int) result;
}

float PanelEditor::switchValueAfter (int action, float v, int positions) noexcept
{
    switch (action)
    {
        case switchUp:      return 1.0f;
        case switchDown:    return 0.0f;
        case switchMiddle:  return 0.5f;
        case switchToggle:
            if (positions == 2)
                return v < 0.5f ? 1.0f : 0.0f;
            if (v < 0.333f)
                return 0.5f;
            if (v > 0.333f && v < 0.666f)
                return 1.0f;
            return 0.0f;
        default:            return 0.5f;
    }
}

void PanelEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffffffff));
    g.setColour (juce::Colour (0xff000000));

    const float s = panelState->getScale();
    g.drawImage (background, 0, 0, scaled (panelLayout->getBaseWidth(), s), scaled (panelLayout->getBaseHeight(), s),
                 0, 0, background.getWidth(), background.getHeight(), false);
}

void PanelEditor::resized()
{
    const float s = panelState->getScale();

    for (int i = 0; i < (int) knobs.size(); ++i)
        knobs[(size_t) i]->setBounds (scaled (panelLayout->getKnobX (i), s), scaled (panelLayout->getKnobY (i), s),
                                      scaled (panelLayout->getKnobW (i), s), scaled (panelLayout->getKnobH (i), s));

    for (int j = 0; j < (int) switches.size(); ++j)
    {
        auto& control = *switches[(size_t) j];
        control.setBounds (scaled (panelLayout->getSwitchX (j), s), scaled (panelLayout->getSwitchY (j), s),
                           scaled (panelLayout->getSwitchW (j), s), scaled (panelLayout->getSwitchH (j), s));
        control.toBack();
    }

    for (int k = 0; k < (int) hotspots.size(); ++k)
    {
        auto& button = *hotspots[(size_t) k];
        button.setBounds (scaled (panelLayout->getHotspotX (k), s), scaled (panelLayout->getHotspotY (k), s),
                          scaled (panelLayout->getHotspotW (k), s), scaled (panelLayout->getHotspotH (k), s));
        button.toFront (true);
    }

    // The format wrapper follows the editor's size, so the host window does too.
    setBounds (getX(), getY(), scaled (panelLayout->getBaseWidth(), s), scaled (panelLayout->getBaseHeight(), s));

    if (product.layoutWritesSettings)
        writeSettings (s);
}

void PanelEditor::writeSettings (float scale)
{
    std::ostringstream text;
    text << SettingsFile::floatToText (scale);
    settingsFile->write (text);
}

void PanelEditor::timerCallback()
{
    if (panelState->consumeUpdateRequested())
        startUpdateCheck();

    if (updateCheckRunning && updateCheck != nullptr)
    {
        const int result = updateCheck->getResult();
        if (result != CheckRecallUpdates::checkPending)
        {
            // Before the dialog: the ticks inside its modal loop must not show it again.
            updateCheckRunning = false;

            if (const auto* dialog = updateDialogFor (result))
            {
                const auto address = result == CheckRecallUpdates::updateAvailable
                                         ? prependSiteRoot (updateCheck->getDownloadPath())
                                         : std::string();

                juce::Component::SafePointer<PanelEditor> self (this);
                const int answer = runUpdateDialog (*dialog);

                if (result == CheckRecallUpdates::updateAvailable && answer == 1)
                    openDownloadPage (address);

                if (self == nullptr)
                    return;   // the host closed the editor while the dialog was open
            }
        }
    }

    const int row = panelState->consumeHotspotClick();
    if (row >= 0)
        applyClick (row);

    if (panelState->consumeSizeChanged())
        resized();

    if (panelState->consumeStateChanged())
        applyStoredValues();
}

void PanelEditor::startUpdateCheck()
{
    if (product.updateObjects == PanelProduct::UpdateObjects::onePerEditor)
    {
        // At most one worker on the object: a request while it runs is dropped.
        if (updateCheck->isWorkerRunning())
            return;
    }
    else
    {
        // The previous object is no longer polled; its worker keeps it alive.
        updateCheck = std::make_shared<CheckRecallUpdates> (product.updateRequest);
    }

    updateCheck->resetResult();
    updateCheckRunning = true;
    startUpdateWorker (updateCheck);
}

void PanelEditor::applyClick (int row)
{
    if (row >= panelLayout->getHotspotCount())
        return;

    const int s = panelLayout->getHotspotSwitch (row);
    auto& control = *switches[(size_t) s];
    const float value = switchValueAfter (panelLayout->getHotspotAction (row), (float) control.getValue(),
                                          panelLayout->getSwitchSteps (s));
    control.setValue ((double) value);
    panelState->setSwitchValue (s, value);
}

void PanelEditor::applyStoredValues()
{
    for (int i = 0; i < (int) knobs.size(); ++i)
        knobs[(size_t) i]->setValue ((double) panelState->getKnobValue (i), juce::sendNotificationAsync);

    for (int j = 0; j < (int) switches.size(); ++j)
        switches[(size_t) j]->setValue ((double) panelState->getSwitchValue (j), juce::sendNotificationAsync);

    // A knob already showing the clamped or snapped value sends no notification;
    // the values come back as the knobs hold them all the same.
    storeKnobPositions();
}

void PanelEditor::buttonClicked (juce::Button*)
{
    // The editor listens to no button: clicks arrive through the click areas'
    // mouse listeners.
}

void PanelEditor::sliderValueChanged (juce::Slider*)
{
    storeKnobPositions();
}

void PanelEditor::storeKnobPositions()
{
    // A state the host has loaded (or is loading) waits for the next tick to move
    // the knobs; the positions the knobs still show must not be written over it.
    if (panelState->isStateLoadPending())
        return;

    for (size_t i = 0; i < knobs.size(); ++i)
        seenKnobValues[i] = panelState->getKnobValue ((int) i);

    if (panelState->isStateLoadPending())
        return;

    for (size_t i = 0; i < knobs.size(); ++i)
        panelState->replaceKnobValue ((int) i, seenKnobValues[i], (float) knobs[i]->getValue());
}
