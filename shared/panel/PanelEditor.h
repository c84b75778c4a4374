#pragma once

#include "CheckRecallUpdates.h"
#include "Knob.h"
#include "PanelAudioProcessor.h"
#include "PluginMouseListener.h"
#include "SettingsFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The recall panel of every product: the photograph with a film-strip control per
// knob and switch and an invisible button per click area. Everything that other
// parties post in PanelState is acted on in one place, the 200 ms timer. A
// product's editor only names itself.
class PanelEditor : public juce::AudioProcessorEditor,
                    public juce::Timer,
                    public juce::Button::Listener,
                    public juce::Slider::Listener
{
public:
    static constexpr int tickMilliseconds = 200;

    PanelEditor (PanelAudioProcessor& processor, PanelLayout* layout, PanelState* state);
    ~PanelEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    // A length of the base panel at the given scale: trunc(c x s + c) in single precision.
    static int scaled (int length, float scale) noexcept;

    // The value a click area's action gives its switch.
    static float switchValueAfter (int action, float current, int positions) noexcept;

    Knob& getKnob (int i) const                      { return *knobs[(size_t) i]; }
    Knob& getSwitch (int j) const                    { return *switches[(size_t) j]; }
    juce::ImageButton& getHotspot (int k) const      { return *hotspots[(size_t) k]; }
    const std::shared_ptr<CheckRecallUpdates>& getUpdateCheck() const noexcept { return updateCheck; }
    bool isUpdateCheckRunning() const noexcept       { return updateCheckRunning; }

private:
    void startUpdateCheck();
    void applyClick (int row);
    void applyStoredValues();
    void storeKnobPositions();
    void writeSettings (float scale);

    const PanelProduct& product;
    PanelLayout* panelLayout;
    PanelState* panelState;
    std::unique_ptr<SettingsFile> settingsFile;
    std::shared_ptr<CheckRecallUpdates> updateCheck;
    bool updateCheckRunning = false;
    std::vector<std::unique_ptr<Knob>> knobs;
    std::vector<std::unique_ptr<Knob>> switches;
    std::vector<std::unique_ptr<juce::ImageButton>> hotspots;
    juce::Image background;
    std::unique_ptr<PluginMouseListener> panelListener;
    std::vector<std::unique_ptr<PluginMouseListener>> hotspotListeners;
    std::vector<float> seenKnobValues;   // storeKnobPositions' snapshot, sized once

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelEditor)
};
