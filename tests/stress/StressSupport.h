#pragma once

// What the stress tests share beyond the test support: state documents made and
// compared by their values, and the figures they print.
#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include "StateForms.h"
#include "Waits.h"
#include "XServer.h"

#include <chrono>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace stress
{
    // A state document as its values: the root's children, in order, and their text.
    struct Document
    {
        juce::StringArray names, texts;

        bool operator== (const Document& other) const { return names == other.names && texts == other.texts; }
        bool operator!= (const Document& other) const { return ! operator== (other); }
        bool isValid() const                          { return ! names.isEmpty(); }
    };

    // A state as a host keeps it: the document itself, or wrapped in the VST3 form.
    inline Document readDocument (const juce::MemoryBlock& state)
    {
        const auto chunk = StateForms::isVst3Wrapped (state) ? StateForms::chunkFromVst3State (state) : state;
        Document document;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize()))
            for (auto* child : xml->getChildIterator())
            {
                document.names.add (child->getTagName());
                document.texts.add (child->getAllSubText());
            }
        return document;
    }

    // The product's own element names with new values, different for every seed.
    // A free element (a knob without an interval) takes a multiple of 1/64, whose
    // text survives the float round trip; the others (stepped knobs, switches)
    // take 0 or 1, which lie on every knob's steps and every switch's positions:
    // an editor snaps any other value to its control's steps.
    inline Document variant (const Document& shape, const std::vector<bool>& free, int seed)
    {
        Document document { shape.names, {} };
        for (int c = 0; c < shape.names.size(); ++c)
            document.texts.add (free[(size_t) c] ? juce::String ((float) ((seed * 7 + c * 5) % 65) / 64.0f)
                                                 : juce::String ((seed >> (c % 9)) & 1));
        return document;
    }

    // One value per element that lies on no control's steps (an odd multiple of
    // 1/64): an editor keeps it only where the element is free.
    inline Document offTheSteps (const Document& shape)
    {
        Document document { shape.names, {} };
        for (int c = 0; c < shape.names.size(); ++c)
            document.texts.add (juce::String ((float) (2 * (c % 32) + 1) / 64.0f));
        return document;
    }

    // The plug-in's document (JUCE's binary XML form); a VST3 host wraps it with
    // StateForms::vst3StateFromChunk.
    inline juce::MemoryBlock writeDocument (const Document& document)
    {
        juce::XmlElement root ("Root");
        for (int c = 0; c < document.names.size(); ++c)
            root.createNewChildElement (document.names[c])->addTextElement (document.texts[c]);

        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (root, state);
        return state;
    }

    inline long peakResidentKilobytes()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }

    // One line of figures per run, for the reliability table.
    struct Figures
    {
        std::string run;
        int instances = 0, cycles = 0, statesChecked = 0, mismatches = 0;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

        void print() const
        {
            const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            std::cout << "[stress] " << run << ": instances " << instances << ", editor cycles " << cycles
                      << ", time " << juce::String (seconds, 1) << " s, peak memory "
                      << peakResidentKilobytes() / 1024 << " MB, states checked " << statesChecked
                      << ", mismatches " << mismatches << std::endl;
        }
    };
}
