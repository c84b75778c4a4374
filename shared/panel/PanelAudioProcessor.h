#pragma once

#include "PanelLayout.h"
#include "PanelProduct.h"
#include "PanelState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The processor of every panel plug-in: it owns the product's panel table and live
// values, passes audio through untouched and keeps the values as the host's state.
// A product's processor only names itself and makes its editor.
class PanelAudioProcessor : public juce::AudioProcessor
{
public:
    explicit PanelAudioProcessor (const PanelProduct& product);
    ~PanelAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The legacy parameter calls, answered as a panel without parameters answers
    // them (hosts of the VST 2.4 era still ask).
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    void setParameter (int index, float value) override;

    const juce::String getInputChannelName (int index) const override;
    const juce::String getOutputChannelName (int index) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    bool silenceInProducesSilenceOut() const override;

    const PanelProduct& getProduct() const noexcept { return product; }
    PanelLayout* getPanelLayout() const noexcept    { return panelLayout.get(); }
    PanelState* getPanelState() const noexcept      { return panelState.get(); }

private:
    const PanelProduct& product;
    std::unique_ptr<PanelLayout> panelLayout;
    std::unique_ptr<PanelState> panelState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelAudioProcessor)
};
