#pragma once

// The figures of the built plug-in files, loaded through JUCE's hosting code as
// JUCE-based hosts load them, each against the blank plug-in built the same way.
#include "Harness.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <ostream>
#include <string>
#include <vector>

namespace hostbench
{
    struct PluginFile
    {
        std::string product;   // "BenchBlank" is the floor
        std::string format;    // "VST3" or "VST"
        juce::File file;
    };

    const std::vector<PluginFile>& pluginFiles();
    const PluginFile& blankFile (const std::string& format);

    std::unique_ptr<juce::AudioPluginFormat> makeFormat (const std::string& format);
    std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormat&, const juce::File&, int blockSize);

    void processing (std::ostream&);
    void loading (std::ostream&, const char* program);

    // The child process of loading(): loads once, prints the phases' seconds.
    int loadOnce (const std::string& format, const std::string& path);
}
