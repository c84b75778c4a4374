#pragma once

#include <juce_core/juce_core.h>

// The forms a plug-in's state takes in hosts. A VST 2.4 build keeps its document
// as the chunk itself. A JUCE VST3 build that can replace the VST 2.4 build wraps
// the same chunk: a "VstW" header, a 160-byte bank header ('CcnK' ... 'FBCh'),
// the chunk, then JUCE's private data. Hosts that move a session from one build
// to the other convert between the two.
namespace StateForms
{
    constexpr int vstWHeaderSize = 16;
    constexpr int bankHeaderSize = 160;

    bool isVst3Wrapped (const juce::MemoryBlock& state);

    // The chunk a VST 2.4 build would keep; empty if the state is not wrapped or
    // its headers do not fit the data.
    juce::MemoryBlock chunkFromVst3State (const juce::MemoryBlock& state);

    // As a host hands a VST 2.4 session's chunk to the VST3 build that replaces it.
    juce::MemoryBlock vst3StateFromChunk (const juce::MemoryBlock& chunk, juce::int32 uniqueId,
                                          juce::int32 versionNumber);

    // JUCE's private-data trailer, if the chunk ends in one, removed.
    juce::MemoryBlock withoutJucePrivateData (const juce::MemoryBlock& chunk);
}
