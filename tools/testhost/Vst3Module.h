#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// What a VST3 module's own factory says about itself, read straight from the
// module (JUCE's PluginDescription keeps only a hash of the class ids).

struct Vst3ClassInfo
{
    juce::String classId;           // 32 hex digits, in the order the id's text form uses
    juce::String category, name;
    int cardinality = 0;
    // From the factory's second interface; empty if it has none.
    juce::String subCategories, vendor, version, sdkVersion;
    juce::uint32 classFlags = 0;
};

struct Vst3FactoryInfo
{
    bool read = false;
    juce::String vendor, url, email;
    int flags = 0;
    std::vector<Vst3ClassInfo> classes;

    const Vst3ClassInfo* findCategory (const juce::String& category) const;
};

// The binary inside a bundle ("Contents/x86_64-linux/<name>.so" here); a file
// that is not a bundle is returned as it is.
juce::File vst3ModuleBinary (const juce::File& bundleOrBinary);

// A 16-byte class id as its text form: its four 32-bit words in hex. Where the
// SDK keeps ids in COM order (Windows) the first three words' bytes are swapped.
juce::String vst3ClassIdText (const juce::uint8* sixteenBytes);

// Loads the module, asks its factory and unloads it again; read is false if the
// module or its entry points could not be found.
Vst3FactoryInfo readVst3Factory (const juce::File& bundleOrBinary);
