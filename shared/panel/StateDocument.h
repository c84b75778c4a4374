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
    // document that fails the wrapper's tests or is not complete, well-formed XML
    // changes nothing; false in that case.
    //
    // The text is read by a reader of its own, without recursion and within the
    // bytes given, with the values JUCE's XML parser and getAllSubText().
    // getFloatValue() would give: names compared ignoring case, only the root's
    // children, the last copy of a name wins. It refuses what our writer never
    // makes and JUCE's parser is not safe with: a document type, a processing
    // instruction inside an element, references other than the five named ones and
    // character references, malformed UTF-8, and nesting deeper than deepestNesting.
    bool read (const PanelLayout& layout, PanelState& state, const void* data, int size);

    // Elements open at once, the root counted; deeper, a document is not ours.
    constexpr int deepestNesting = 256;
}
