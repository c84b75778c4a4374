#pragma once

// The state document as bytes, shared by the tests of the panel, the products
// in-process and their built plug-in files (both JUCE builds can use it).
#include <juce_audio_processors/juce_audio_processors.h>

#include "panel/PanelTable.h"

#include <optional>
#include <string>
#include <vector>

// The element names of a product's document, knobs then switches: the order its
// state document holds them in.
inline std::vector<std::string> elementNames (const PanelTable& table)
{
    std::vector<std::string> names;
    for (int i = 0; i < table.knobCount; ++i)
        names.push_back (table.knobs[i].name);
    for (int j = 0; j < table.switchCount; ++j)
        names.push_back (table.switches[j].name);
    return names;
}

// Element texts to the document text a build writes: with or without the XML
// declaration, one line.
inline std::string documentText (const std::vector<std::string>& names, const std::vector<std::string>& values,
                                 bool withDeclaration)
{
    std::string text = withDeclaration ? R"(<?xml version="1.0" encoding="UTF-8"?> )" : "";
    text += "<Root>";
    for (size_t i = 0; i < names.size(); ++i)
        text += "<" + names[i] + ">" + values[i] + "</" + names[i] + ">";
    return text + "</Root>";
}

// "VC2!", the text's length (little-endian), the text, a zero byte; another
// magic or length for documents a build must refuse.
inline juce::MemoryBlock wrapDocument (const std::string& text, juce::uint32 magic = 0x21324356,
                                       std::optional<juce::int32> length = std::nullopt)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    out.writeInt (length.value_or ((juce::int32) text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline std::string asText (const juce::MemoryBlock& block)
{
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

// A state of just these elements, written as JUCE's copyXmlToBinary writes it.
inline juce::MemoryBlock stateWith (const std::vector<std::pair<const char*, double>>& values)
{
    juce::XmlElement root ("Root");
    for (const auto& [name, value] : values)
        root.createNewChildElement (name)->addTextElement (juce::String (value));
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (root, bytes);
    return bytes;
}
