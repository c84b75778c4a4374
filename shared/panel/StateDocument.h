#pragma once

#include "PanelLayout.h"
#include "PanelState.h"

#include <juce_core/juce_core.h>

// The bytes a host keeps for an instance: JUCE's binary XML wrapper (magic
// "VC2!", the text's length, the text, a zero byte) around a "Root" element with
// one child per knob and then per switch, each holding its value as text.
namespace StateDocument
{
    void write (const PanelLayout& layout, const PanelState& state,
                juce::MemoryBlock& destination, bool withDeclaration);

    // Sets every value the document names and then the state-changed flag. A
    // document that fails the wrapper's tests or does not parse changes nothing.
    // False in that case.
    bool read (const PanelLayout& layout, PanelState& state, const void* data, int size);

    // Deeper than this, a document is not ours; the parser is not asked to recurse
    // into it.
    constexpr int deepestNesting = 256;
}
