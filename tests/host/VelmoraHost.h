#pragma once

// What the tests of the built Velmora plug-ins share: the files, loading them,
// and the state documents spelled out.
#include "HostedPlugin.h"
#include "StateForms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora
{
    inline juce::File vst3File()  { return juce::File (VELMORA_VST3); }
    inline juce::File vst2File()  { return juce::File (VELMORA_VST); }

    inline juce::File fileOf (const std::string& format) { return format == "VST3" ? vst3File() : vst2File(); }

    inline std::unique_ptr<HostedPlugin> load (const std::string& format)
    {
        juce::String error;
        auto plugin = loadPlugin (fileOf (format), error);
        EXPECT_NE (plugin, nullptr) << format << ": " << error;
        return plugin;
    }

    // The element names of the document, knobs then switches.
    inline const std::vector<std::string>& controlNames()
    {
        static const std::vector<std::string> names {
            "LowBoost", "LowCut", "LowFreq", "LowWidth", "MidBoost", "MidFreq", "MidCut", "HighFreq",
            "LowBoost2", "LowCut2", "LowFreq2", "LowWidth2", "MidBoost2", "MidFreq2", "MidCut2", "HighFreq2",
            "Bypass", "Bypass2"
        };
        return names;
    }

    // "VC2!", the text's length (little-endian), the text, a zero byte.
    inline juce::MemoryBlock wrap (const std::string& text, juce::uint32 magic = 0x21324356,
                                   std::optional<juce::int32> length = std::nullopt)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        out.writeInt (length.value_or ((juce::int32) text.size()));
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    inline const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

    // The document a Velmora instance writes for these value texts.
    inline std::string documentText (const std::vector<std::string>& values)
    {
        std::string text = declaration + " <Root>";
        for (size_t i = 0; i < controlNames().size(); ++i)
            text += "<" + controlNames()[i] + ">" + values[i] + "</" + controlNames()[i] + ">";
        return text + "</Root>";
    }

    inline std::string asText (const juce::MemoryBlock& block)
    {
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    // The plug-in's own document as the format's host keeps it: the VST 2.4 chunk
    // is the document; the VST3 state wraps it.
    inline juce::MemoryBlock documentOf (HostedPlugin& plugin)
    {
        const auto state = plugin.getState();
        return plugin.getIdentity().format == "VST3" ? StateForms::chunkFromVst3State (state) : state;
    }

    // Hands a document to the plug-in in the form its format's host keeps.
    inline void setDocument (HostedPlugin& plugin, const juce::MemoryBlock& document)
    {
        if (plugin.getIdentity().format == "VST3")
            plugin.setState (StateForms::vst3StateFromChunk (document, 0x58617572, 0x10003));
        else
            plugin.setState (document);
    }

    inline const std::vector<std::string> formats { "VST3", "VST" };
}
