#pragma once

// The state document as bytes, shared by the tests of the products in-process and
// of their built plug-in files (only juce_core, so both JUCE builds can use it).
#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace productTests
{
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

    // "VC2!", the text's length, the text, a zero byte.
    inline juce::MemoryBlock wrapDocument (const std::string& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    inline std::string asText (const juce::MemoryBlock& block)
    {
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }
}
