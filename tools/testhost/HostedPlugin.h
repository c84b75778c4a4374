#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What the test host knows of a loaded plug-in, whatever its format. Each format
// has one PluginLoader; everything above it (the command line, the editor window,
// the tests) speaks only to these two classes.

struct PluginIdentity
{
    juce::String format;            // "VST3", "VST", "AAX"
    juce::String name, vendor;
    juce::String version;           // as JUCE's host writes it ("1.0.3.0" for VST 2.4's 0x10003)
    int versionNumber = 0;          // the VST 2.4 vendor version, the AAX package version; else 0
    int uniqueId = 0;               // the VST 2.4 unique id; 0 where the format has none
    // 32 hex digits: as a VST3 module's factory reports it, or the VST3 id a VST 2.4
    // plug-in names as the build that replaces it; empty where there is none.
    juce::String componentClassId;
    juce::String controllerClassId; // VST3 only
    juce::String category;          // sub-categories as the format reports them
    // The rest of a format's own description, as label and text (AAX: the effect
    // id, names, ids, components, parameters).
    std::vector<std::pair<juce::String, juce::String>> details;
};

struct ChannelLayout
{
    int inputs, outputs;
};

class HostedPlugin
{
public:
    virtual ~HostedPlugin() = default;

    virtual PluginIdentity getIdentity() const = 0;

    // Whether the plug-in takes this layout (asked of the plug-in while it is not
    // processing).
    virtual bool supportsLayout (ChannelLayout) = 0;

    // Sets the layout and prepares for processing; false if the plug-in refuses it.
    virtual bool prepare (ChannelLayout, double sampleRate, int blockSize) = 0;

    // One block: the buffer holds max(inputs, outputs) channels.
    virtual void process (juce::AudioBuffer<float>& buffer) = 0;
    virtual void release() = 0;

    // The state as a host of this format keeps it in its session.
    virtual juce::MemoryBlock getState() = 0;
    virtual void setState (const juce::MemoryBlock& state) = 0;

    // The host's bypass switch; false or nothing where the plug-in offers none.
    virtual bool setBypass (bool on) = 0;
    virtual std::optional<bool> getBypass() = 0;

    virtual bool hasEditor() = 0;

    // The host-side component that shows the plug-in's editor; null if it has none.
    // It must be deleted before the plug-in.
    virtual std::unique_ptr<juce::Component> createEditor() = 0;
};

class PluginLoader
{
public:
    virtual ~PluginLoader() = default;

    virtual juce::String getFormatName() const = 0;
    virtual bool canLoad (const juce::File& file) const = 0;

    // Null, with a reason in `error`, if the file holds no plug-in this loader can make.
    virtual std::unique_ptr<HostedPlugin> load (const juce::File& file, double sampleRate, int blockSize,
                                                juce::String& error) = 0;
};

// The loaders of every format the host speaks.
std::vector<std::unique_ptr<PluginLoader>> createPluginLoaders();

// The .aaxdll loader, on our AAX stand-in; one of createPluginLoaders().
std::unique_ptr<PluginLoader> createAaxLoader();

// Loads with the first loader that takes the file.
std::unique_ptr<HostedPlugin> loadPlugin (const juce::File& file, juce::String& error,
                                          double sampleRate = 44100.0, int blockSize = 512);
