#pragma once

// What the tests of the built plug-in files share: loading a build through JUCE's
// hosting code (the test host's library), its state document as each format
// carries it, and the panel of its VST3 build as the X server shows it at "XL".
#include "HostedPlugin.h"
#include "StateDocumentText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace productTests
{
    // A product's built files and the unique id its VST 2.4 build reports.
    struct PluginFiles
    {
        std::string name;
        const char* vst3;
        const char* vst;
        juce::int32 code;
    };

    // `format` is "VST3" or "VST"; null, with a failure noted, if it does not load.
    std::unique_ptr<HostedPlugin> load (const PluginFiles& product, const std::string& format);

    // The document as the build's host keeps it: the VST 2.4 chunk is the document;
    // the VST3 state wraps it.
    std::string documentOf (HostedPlugin& plugin);
    void setDocument (HostedPlugin& plugin, const PluginFiles& product, const juce::MemoryBlock& document);

    // The document set on the `from` build comes back unchanged, and what that build
    // writes loads in the `to` build and comes back unchanged again.
    void expectDocumentCarried (const PluginFiles& product, const std::string& from, const std::string& to,
                                const juce::MemoryBlock& document);

    // A control's rectangle at scale 0.
    struct ControlPlace
    {
        std::string name;
        juce::Rectangle<int> area;
    };

    // The VST3 build's editor opened at "XL" (the settings file in `settingsFolder`
    // says 1) shows the photograph drawn at twice the base size with a film strip
    // over every control: each control's place differs from the photograph, the rest
    // not. `photographAtXLSize`: the photograph's own size must be twice the base.
    void expectEveryControlOnItsPlaceAtXL (const PluginFiles& product, const std::string& settingsFolder,
                                           int baseWidth, int baseHeight, const std::vector<ControlPlace>& controls,
                                           bool photographAtXLSize);
}
