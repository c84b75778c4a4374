// The VST3 and VST 2.4 loaders: JUCE's own hosting code, as JUCE-based hosts use it.
#include "HostedPlugin.h"

#include "Vst3Module.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

namespace
{
    // JUCE's default set for the count, such as mono for 1 and stereo for 2.
    juce::AudioChannelSet channelSet (int channels)
    {
        return juce::AudioChannelSet::canonicalChannelSet (channels);
    }

    // A layout with one main input bus and one main output bus.
    juce::AudioProcessor::BusesLayout busesLayout (ChannelLayout layout)
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (channelSet (layout.inputs));
        buses.outputBuses.add (channelSet (layout.outputs));
        return buses;
    }

    // What every JUCE-hosted format shares; the formats differ in how a host keeps
    // their state and how they are asked about layouts.
    class JuceHostedPlugin : public HostedPlugin
    {
    public:
        // The description is the one the format found for the file; getIdentity reads from it.
        JuceHostedPlugin (std::unique_ptr<juce::AudioPluginInstance> i, const juce::PluginDescription& d)
            : instance (std::move (i)), description (d)
        {
        }

        // Fills only the fields every format's description has; subclasses add their own ids.
        PluginIdentity getIdentity() const override
        {
            PluginIdentity identity;
            identity.format = description.pluginFormatName;
            identity.name = description.name;
            identity.vendor = description.manufacturerName;
            identity.version = description.version;
            identity.category = description.category;
            return identity;
        }

        bool supportsLayout (ChannelLayout layout) override
        {
            return instance->checkBusesLayoutSupported (busesLayout (layout));
        }

        bool prepare (ChannelLayout layout, double sampleRate, int blockSize) override
        {
            // The layout is checked before it is set, so an unsupported layout fails without
            // touching the instance. prepareToPlay reports nothing, so success rests on the layout
            // alone.
            if (! supportsLayout (layout) || ! instance->setBusesLayout (busesLayout (layout)))
                return false;

            instance->prepareToPlay (sampleRate, blockSize);
            return true;
        }

        void process (juce::AudioBuffer<float>& buffer) override
        {
            // A fresh, empty MIDI buffer each block: no events reach the plug-in, and any it
            // writes are dropped.
            juce::MidiBuffer midi;
            instance->processBlock (buffer, midi);
        }

        void release() override               { instance->releaseResources(); }

        bool setBypass (bool on) override
        {
            auto* parameter = instance->getBypassParameter();
            if (parameter == nullptr)
                return false;
            // Returns true as soon as the parameter exists; whether the plug-in takes the value is
            // not checked.
            parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
            return true;
        }

        std::optional<bool> getBypass() override
        {
            // Values from 0.5 up count as bypassed.
            if (auto* parameter = instance->getBypassParameter())
                return parameter->getValue() >= 0.5f;
            return std::nullopt;
        }

        bool hasEditor() override             { return instance->hasEditor(); }

        std::unique_ptr<juce::Component> createEditor() override
        {
            // Ownership of the editor passes to the caller, who must delete it before the plug-in.
            return std::unique_ptr<juce::Component> (instance->createEditorIfNeeded());
        }

    protected:
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::PluginDescription description;
    };

    // Adds the class ids and sub-categories that the VST3 module's factory lists, read from the
    // file when the wrapper is made.
    class Vst3HostedPlugin final : public JuceHostedPlugin
    {
    public:
        Vst3HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> i, const juce::PluginDescription& d,
                          const juce::File& file)
            : JuceHostedPlugin (std::move (i), d),
              factory (readVst3Factory (file))
        {
        }

        PluginIdentity getIdentity() const override
        {
            auto identity = JuceHostedPlugin::getIdentity();

            // Where the factory lists an audio component class, its id is taken and its
            // sub-categories replace JUCE's category.
            if (const auto* component = factory.findCategory ("Audio Module Class"))
            {
                identity.componentClassId = component->classId;
                identity.category = component->subCategories;
            }

            if (const auto* controller = factory.findCategory ("Component Controller Class"))
                identity.controllerClassId = controller->classId;

            return identity;
        }

        // JUCE's host keeps a VST3 state as its own XML around the component's and
        // the controller's streams; the component's stream is what the plug-in wrote.
        juce::MemoryBlock getState() override
        {
            // JUCE's state is an XML that holds the component stream in base64 under IComponent.
            // Only that stream is returned; it is empty when the XML cannot be read or has no such
            // child.
            juce::MemoryBlock hostState;
            instance->getStateInformation (hostState);

            juce::MemoryBlock component;
            if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
                if (auto* child = xml->getChildByName ("IComponent"))
                    component.fromBase64Encoding (child->getAllSubText());

            return component;
        }

        void setState (const juce::MemoryBlock& state) override
        {
            // Rebuilds the XML that JUCE's host reads around the given component stream; no
            // controller stream is written.
            juce::XmlElement xml ("VST3PluginState");
            xml.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());

            juce::MemoryBlock hostState;
            juce::AudioProcessor::copyXmlToBinary (xml, hostState);
            instance->setStateInformation (hostState.getData(), (int) hostState.getSize());
        }

    private:
        Vst3FactoryInfo factory;
    };

    class Vst2HostedPlugin final : public JuceHostedPlugin
    {
    public:
        using JuceHostedPlugin::JuceHostedPlugin;

        // Adds the unique id, the vendor version and, where the plug-in answers, its VST3
        // component id.
        PluginIdentity getIdentity() const override
        {
            auto identity = JuceHostedPlugin::getIdentity();
            identity.uniqueId = description.uniqueId;

            // Hosts that replace a VST 2.4 plug-in by its VST3 build ask it for the
            // VST3 component id this way.
            if (auto* effect = static_cast<AEffect*> (instance->getPlatformSpecificData()))
            {
                identity.versionNumber = (int) effect->dispatcher (effect, effGetVendorVersion, 0, 0, nullptr, 0.0f);

                juce::uint8 id[16] {};
                // A non-zero answer means the plug-in filled the 16 bytes; otherwise
                // componentClassId stays empty.
                if (effect->dispatcher (effect, effVendorSpecific, (int) juce::ByteOrder::bigEndianInt ("stCA"),
                                        (intptr_t) juce::ByteOrder::bigEndianInt ("FUID"), id, 0.0f) != 0)
                    identity.componentClassId = vst3ClassIdText (id);
            }

            return identity;
        }

        // JUCE's host answers from the channel counts alone; a VST 2.4 host really
        // asks the plug-in, and puts back what it had.
        bool supportsLayout (ChannelLayout layout) override
        {
            auto* effect = static_cast<AEffect*> (instance->getPlatformSpecificData());
            if (effect == nullptr)
                return false;

            auto in = arrangement (layout.inputs);
            auto out = arrangement (layout.outputs);
            // Any non-zero result counts as accepted.
            const bool accepted = effect->dispatcher (effect, effSetSpeakerArrangement, 0, (intptr_t) &in, &out, 0.0f) != 0;

            const auto current = instance->getBusesLayout();
            auto previousIn = arrangement (current.getMainInputChannels());
            auto previousOut = arrangement (current.getMainOutputChannels());
            // Sets back the arrangement of the instance's current main buses, whatever the answer
            // was. Asked about 1/1 while at 2/2, the plug-in is offered mono/mono and then
            // stereo/stereo again; the result of this second call is ignored.
            effect->dispatcher (effect, effSetSpeakerArrangement, 0, (intptr_t) &previousIn, &previousOut, 0.0f);

            return accepted;
        }

        juce::MemoryBlock getState() override
        {
            juce::MemoryBlock chunk;
            // false asks for the whole bank's chunk rather than the current program's.
            juce::VSTPluginFormat::getChunkData (instance.get(), chunk, false);
            return chunk;
        }

        void setState (const juce::MemoryBlock& state) override
        {
            // Loaded as a bank, matching what getState returns.
            juce::VSTPluginFormat::setChunkData (instance.get(), state.getData(), (int) state.getSize(), false);
        }

    private:
        static VstSpeakerArrangement arrangement (int channels)
        {
            VstSpeakerArrangement a {};
            // Zero gives an empty arrangement, one gives mono and any other count stereo, while
            // numChannels keeps the real count: 6 channels gives a stereo type with 6 channels.
            a.type = channels == 0 ? kSpeakerArrEmpty : channels == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
            a.numChannels = channels;
            return a;
        }
    };

    // Format is the JUCE plug-in format to load with; Plugin is the wrapper made around each
    // instance.
    template <typename Format, typename Plugin>
    class JuceFormatLoader final : public PluginLoader
    {
    public:
        explicit JuceFormatLoader (juce::StringArray extensionsToUse) : extensions (std::move (extensionsToUse)) {}

        juce::String getFormatName() const override { return format.getName(); }

        bool canLoad (const juce::File& file) const override
        {
            // Any one listed extension is enough.
            for (const auto& extension : extensions)
                if (file.hasFileExtension (extension))
                    return true;

            return false;
        }

        std::unique_ptr<HostedPlugin> load (const juce::File& file, double sampleRate, int blockSize,
                                            juce::String& error) override
        {
            const auto path = pathForJuce (file);

            juce::OwnedArray<juce::PluginDescription> found;
            // Only the first type found is used; a file holding several plug-ins loads its first.
            format.findAllTypesForFile (found, path);
            if (found.isEmpty())
            {
                error = "no " + format.getName() + " plug-in in " + file.getFullPathName();
                return nullptr;
            }

            // On failure JUCE puts its reason in error.
            auto instance = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
            if (instance == nullptr)
                return nullptr;

            // Only the VST3 wrapper needs the file, to read the module's factory.
            if constexpr (std::is_same_v<Plugin, Vst3HostedPlugin>)
                return std::make_unique<Plugin> (std::move (instance), *found[0], file);
            else
                return std::make_unique<Plugin> (std::move (instance), *found[0]);
        }

    private:
        // The path handed to JUCE; on every platform but Windows it is the file's own path.
        static juce::String pathForJuce (const juce::File& file)
        {
           #if JUCE_WINDOWS
            // JUCE takes a Windows VST3 bundle only by the DLL inside it.
            if constexpr (std::is_same_v<Plugin, Vst3HostedPlugin>)
                return vst3ModuleBinary (file).getFullPathName();
           #endif
            return file.getFullPathName();
        }

        // The format objects keep modules loaded; one per loader lives as long as
        // the loader.
        mutable Format format;
        // Compared with the file's extension, dot included.
        juce::StringArray extensions;
    };
}

// One loader per format, in this order. loadPlugin takes the first whose extensions match, and the
// lists (.vst3; .so and .dll; .aaxdll) share none.
std::vector<std::unique_ptr<PluginLoader>> createPluginLoaders()
{
    std::vector<std::unique_ptr<PluginLoader>> loaders;
    loaders.push_back (std::make_unique<JuceFormatLoader<juce::VST3PluginFormat, Vst3HostedPlugin>> (juce::StringArray { ".vst3" }));
    loaders.push_back (std::make_unique<JuceFormatLoader<juce::VSTPluginFormat, Vst2HostedPlugin>> (juce::StringArray { ".so", ".dll" }));
    loaders.push_back (createAaxLoader());
    return loaders;
}

std::unique_ptr<HostedPlugin> loadPlugin (const juce::File& file, juce::String& error, double sampleRate, int blockSize)
{
    // Builds a fresh set of loaders on each call and loads with the first that claims the file. A
    // failure of that loader is returned as is, with no other loader tried.
    for (auto& loader : createPluginLoaders())
        if (loader->canLoad (file))
            return loader->load (file, sampleRate, blockSize, error);

    // Reached only when no loader's extensions match.
    error = "no loader takes " + file.getFullPathName();
    return nullptr;
}
