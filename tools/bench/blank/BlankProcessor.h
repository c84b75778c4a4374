/*
 * A JUCE AudioProcessor in which every override returns a fixed answer or does nothing. It names
 * itself "BenchBlank", takes and makes no MIDI, and has no editor or tail. It keeps no state, so
 * any time measured around it is spent in the host and JUCE's wrapper.
 */
#pragma once

// A plug-in that does nothing, with the products' channel layouts and no editor:
// what loading and calling a JUCE plug-in costs before any code of ours runs.
#include <juce_audio_processors/juce_audio_processors.h>

class BlankProcessor : public juce::AudioProcessor
{
public:
    BlankProcessor();

    const juce::String getName() const override                  { return "BenchBlank"; }
    void prepareToPlay (double, int) override                    {}
    void releaseResources() override                             {}
    // Leaves the buffer untouched, so each output channel holds what the host passed in on it.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override                 { return 0.0; }
    bool acceptsMidi() const override                            { return false; }
    bool producesMidi() const override                           { return false; }
    bool hasEditor() const override                              { return false; }
    juce::AudioProcessorEditor* createEditor() override          { return nullptr; }

    // One program at index 0; selecting or renaming it changes nothing.
    int getNumPrograms() override                                { return 1; }
    int getCurrentProgram() override                             { return 0; }
    void setCurrentProgram (int) override                        {}
    const juce::String getProgramName (int) override             { return {}; }
    void changeProgramName (int, const juce::String&) override   {}

    // Saves nothing and ignores whatever state it is given.
    void getStateInformation (juce::MemoryBlock&) override       {}
    void setStateInformation (const void*, int) override         {}
};
