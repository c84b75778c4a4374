#pragma once

// The built plug-in files of every product in every format, as one table, and what
// the suites over them share: loading a build through the test host's library, and
// its state document in the form each format's host keeps it. Names and rectangles
// come from the product's own panel table; the rest of a row is what hosts rely on
// (ids, versions) and is pinned here on purpose: a changed id loses sessions.
#include "HostedPlugin.h"
#include "StateDocumentText.h"

#include "panel/PanelTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct BuiltFile
{
    std::string build;              // the product or its variant, and the format: "Drosk_x86_AAX"
    std::string format;             // "VST3", "VST" or "AAX"
    std::string file;
    const PanelTable& table;        // the product's own
    std::string name;               // as hosts list it
    juce::int32 code;               // the plug-in code: the VST 2.4 unique id, the AAX product id
    std::string componentId;        // the VST3 component's class id, which the VST 2.4 build names too
    int versionNumber;              // 0x10003 is 1.0.3
    bool writesDeclaration;         // the 32-bit Drosk build writes its document without it
    bool writesSettings;            // Falder reads the settings file Orbanth2 writes, never writes one
};

void PrintTo (const BuiltFile& build, std::ostream* out);

const std::vector<BuiltFile>& builtFiles();

// Every build of the same product (its variant included), this one too.
std::vector<const BuiltFile*> buildsOfTheSameProduct (const BuiltFile& build);

// Null, with a failure noted, if it does not load.
std::unique_ptr<HostedPlugin> load (const BuiltFile& build);

// The document this build writes for these element texts.
juce::MemoryBlock documentFor (const BuiltFile& build, const std::vector<std::string>& values);

// The document as the format's host keeps it: the VST3 state wraps it, the VST 2.4
// and AAX chunks are the document itself.
juce::MemoryBlock documentOf (HostedPlugin& plugin);
void setDocument (HostedPlugin& plugin, const BuiltFile& build, const juce::MemoryBlock& document);

// The build's instance-name for parameterised suites.
struct BuildName
{
    std::string operator() (const ::testing::TestParamInfo<BuiltFile>& info) const { return info.param.build; }
};
