/*
 * Passes audio through unchanged and keeps the product's panel as plug-in state. The constructor
 * builds the layout from the product's table and then the live values sized by that layout. The
 * host's state calls hand both to StateDocument. Program and legacy parameter queries are answered
 * as one unnamed program with no parameters.
 */
#include "PanelAudioProcessor.h"

#include "StateDocument.h"

// panelLayout is declared before panelState, so it already exists when the state's initialiser
// asks it for the knob and switch counts.
PanelAudioProcessor::PanelAudioProcessor (const PanelProduct& p)
    : product (p),
      panelLayout (std::make_unique<PanelLayout> (p.table)),
      panelState (std::make_unique<PanelState> (panelLayout->getKnobCount(), panelLayout->getSwitchCount()))
{
}

// The explicit resets fix the teardown order rather than leaving it to declaration order.
PanelAudioProcessor::~PanelAudioProcessor()
{
    // Every editor is gone before its processor; the state goes before the table.
    panelState.reset();
    panelLayout.reset();
}

const juce::String PanelAudioProcessor::getName() const   { return product.pluginName; }
void PanelAudioProcessor::prepareToPlay (double, int)     {}
void PanelAudioProcessor::releaseResources()              {}

// The buffer holds max(inputs, outputs) channels. Any output without a matching input is cleared:
// with 2 inputs and 4 outputs, channels 2 and 3 become silent.
void PanelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int inputs = getTotalNumInputChannels();
    const int outputs = getTotalNumOutputChannels();

    for (int channel = inputs; channel < outputs; ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    // The inputs pass through untouched; taking their write pointers marks the
    // buffer as no longer silent.
    for (int channel = 0; channel < inputs; ++channel)
        (void) buffer.getWritePointer (channel);
}

double PanelAudioProcessor::getTailLengthSeconds() const  { return 0.0; }
bool PanelAudioProcessor::acceptsMidi() const             { return false; }
bool PanelAudioProcessor::producesMidi() const            { return false; }
bool PanelAudioProcessor::hasEditor() const               { return true; }

int PanelAudioProcessor::getNumPrograms()                            { return 1; }
int PanelAudioProcessor::getCurrentProgram()                         { return 0; }
void PanelAudioProcessor::setCurrentProgram (int)                    {}
const juce::String PanelAudioProcessor::getProgramName (int)         { return {}; }
void PanelAudioProcessor::changeProgramName (int, const juce::String&) {}

// Whether the written document carries a declaration is decided per product, not here.
void PanelAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    StateDocument::write (*panelLayout, *panelState, destination, product.stateHasDeclaration);
}

// Reads into the existing state, using the layout for its shape.
void PanelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    StateDocument::read (*panelLayout, *panelState, data, sizeInBytes);
}

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
int PanelAudioProcessor::getNumParameters()                          { return 0; }
const juce::String PanelAudioProcessor::getParameterName (int)       { return {}; }
float PanelAudioProcessor::getParameter (int)                        { return 0.0f; }
const juce::String PanelAudioProcessor::getParameterText (int)       { return {}; }
void PanelAudioProcessor::setParameter (int, float)                  {}

// Channel names are 1-based: index 0 is named "1".
const juce::String PanelAudioProcessor::getInputChannelName (int index) const  { return juce::String (index + 1); }
const juce::String PanelAudioProcessor::getOutputChannelName (int index) const { return juce::String (index + 1); }
// Every channel is reported as part of a stereo pair, whatever the index.
bool PanelAudioProcessor::isInputChannelStereoPair (int) const       { return true; }
bool PanelAudioProcessor::isOutputChannelStereoPair (int) const      { return true; }
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

bool PanelAudioProcessor::silenceInProducesSilenceOut() const        { return false; }
