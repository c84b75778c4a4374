// The AAX loader: an .aaxdll driven through our stand-in's host side, as a host of
// that interface drives it.
#include "HostedPlugin.h"

#include <AaxLoader.h>

namespace
{
    namespace aax = quorvel::aax;

    // Treats the bytes of s as UTF-8.
    juce::String fromStd (const std::string& s)   { return juce::String::fromUTF8 (s.c_str()); }

    // Four characters, a zero byte shown as \0 ("QVZ\0").
    juce::String fourCharacters (uint32_t code)
    {
        juce::String text;
        // Takes the bytes from the most significant down, so the characters read in the order a
        // four-character code is written: 0x41424300 becomes 'ABC\0' (0x41424300).
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            const auto c = (char) ((code >> shift) & 0xff);
            // The cast through uint8 keeps bytes above 0x7f as code points 128 to 255 instead of
            // negative chars.
            text << (c == 0 ? juce::String ("\\0") : juce::String::charToString ((juce::juce_wchar) (juce::uint8) c));
        }
        // toHexString drops leading zeros, so the hex is padded back to eight digits: 0x00414243
        // prints as 00414243, not 414243.
        return "'" + text + "' (0x" + juce::String::toHexString ((int) code).paddedLeft ('0', 8) + ")";
    }

    // Quotes each string and separates them with commas; an empty list gives an empty string.
    juce::String joined (const std::vector<std::string>& list)
    {
        juce::StringArray items;
        for (const auto& s : list)
            items.add ("\"" + fromStd (s) + "\"");
        return items.joinIntoString (", ");
    }

    // Places the module's editor in this component's window. The module paints it
    // in a native window of its own, reparented to ours at its top left, so this
    // component must sit at the top left of its window, as EditorWindow puts it.
    class AaxEditorComponent final : public juce::Component
    {
    public:
        // The component takes the view's reported size; a failed query or a zero or negative
        // dimension falls back to 400 by 300.
        explicit AaxEditorComponent (std::unique_ptr<aax::View> v) : view (std::move (v))
        {
            int width = 0, height = 0;
            if (view->getSize (width, height) == QAAX_OK && width > 0 && height > 0)
                setSize (width, height);
            else
                setSize (400, 300);
        }

        // Detaches only a view whose attach returned QAAX_OK.
        ~AaxEditorComponent() override
        {
            if (attached)
                view->detach();
        }

        // Either hook may be the one after which the component has a native peer and is showing,
        // so both try to attach; the attached flag keeps it to one attach.
        void parentHierarchyChanged() override   { attachWhenPlaced(); }
        void visibilityChanged() override        { attachWhenPlaced(); }

    private:
        void attachWhenPlaced()
        {
            auto* peer = getPeer();
            if (attached || peer == nullptr || ! isShowing())
                return;

            // The module reports its own size changes on its message thread.
            juce::Component::SafePointer<AaxEditorComponent> safeThis (this);
            // attached turns true only on QAAX_OK, so a failed attach is tried again on the next
            // hierarchy or visibility change.
            attached = view->attach (peer->getNativeHandle(), [safeThis] (int width, int height)
            {
                // The resize is posted to JUCE's message loop; the SafePointer makes it do nothing
                // if the component has been deleted by then.
                juce::MessageManager::callAsync ([safeThis, width, height]
                {
                    if (auto* self = safeThis.getComponent())
                        self->setSize (width, height);
                });
            }) == QAAX_OK;
        }

        // Owned here; the destructor body detaches it before the member itself is destroyed.
        std::unique_ptr<aax::View> view;
        bool attached = false;
    };

    // Keeps the module alive through a shared pointer and holds one instance of one of its
    // components at a time; prepare may swap that instance for another component's.
    class AaxHostedPlugin final : public HostedPlugin
    {
    public:
        AaxHostedPlugin (std::shared_ptr<aax::Module> m, std::unique_ptr<aax::Instance> i, double rate, int block)
            : module (std::move (m)), instance (std::move (i)), sampleRate (rate), blockSize (block)
        {
        }

        ~AaxHostedPlugin() override
        {
            // Instances first, then the module may shut down and unload.
            instance.reset();
            module.reset();
        }

        PluginIdentity getIdentity() const override
        {
            const auto& d = module->getDescription();
            PluginIdentity identity;
            identity.format = "AAX";
            identity.name = d.effectNames.empty() ? juce::String() : fromStd (d.effectNames.front());
            identity.vendor = fromStd (d.manufacturerName);
            // The low three bytes of the package version, most significant first: 0x00010203 gives
            // "1.2.3"; the top byte is not shown.
            identity.version = juce::String ((d.packageVersion >> 16) & 0xff) + "." + juce::String ((d.packageVersion >> 8) & 0xff)
                             + "." + juce::String (d.packageVersion & 0xff);
            identity.versionNumber = (int) d.packageVersion;
            // The category is written as the number the description holds, not as a name.
            identity.category = juce::String (d.category);

            auto& details = identity.details;
            details.push_back ({ "effect id", fromStd (d.effectIdentifier) });
            details.push_back ({ "names", joined (d.effectNames) });
            details.push_back ({ "packages", joined (d.packageNames) });
            details.push_back ({ "maker id", fourCharacters (d.manufacturerId) });
            details.push_back ({ "product id", fourCharacters (d.productId) });

            juce::StringArray components;
            // One entry per component: input and output channel counts, stem formats and the type
            // id in hex, entries joined with semicolons.
            for (const auto& c : d.components)
                components.add (juce::String (c.inputChannels) + "/" + juce::String (c.outputChannels)
                                + " (stem formats " + juce::String (c.inputStemFormat) + "/" + juce::String (c.outputStemFormat)
                                + ", type 0x" + juce::String::toHexString ((int) c.typeId) + ")");
            details.push_back ({ "components", components.joinIntoString ("; ") });

            juce::StringArray parameters;
            for (const auto& p : d.parameters)
                parameters.add ("\"" + fromStd (p.name) + "\" (" + juce::String (p.numSteps) + " steps, default "
                                + juce::String (p.defaultValue) + ")");
            details.push_back ({ "parameters", parameters.joinIntoString ("; ") });
            return identity;
        }

        bool supportsLayout (ChannelLayout layout) override
        {
            // findComponent gives a component index, negative when none matches these channel
            // counts.
            return module->findComponent ((uint32_t) layout.inputs, (uint32_t) layout.outputs) >= 0;
        }

        // Each component is its own effect type: another layout is another
        // instance, which takes over the state and the bypass, as a host does when
        // a track changes its format.
        bool prepare (ChannelLayout layout, double rate, int block) override
        {
            const auto index = module->findComponent ((uint32_t) layout.inputs, (uint32_t) layout.outputs);
            if (index < 0)
                return false;

            const auto& wanted = module->getDescription().components[(size_t) index];
            // With the same type id the current instance is kept and only prepared again.
            // Otherwise its chunk and bypass are read before it is replaced, since both live in
            // the old instance. If saving, creating or loading fails, false is returned and the
            // old instance stays.
            if (instance->getComponent().typeId != wanted.typeId)
            {
                std::vector<uint8_t> chunk;
                const auto bypass = getBypass();
                if (instance->saveChunk (chunk) != QAAX_OK)
                    return false;

                std::string error;
                auto replacement = module->createInstance (index, error);
                if (replacement == nullptr || replacement->loadChunk (chunk.data(), chunk.size()) != QAAX_OK)
                    return false;

                instance = std::move (replacement);
                if (bypass)
                    setBypass (*bypass);
            }

            // Rate and block size are stored before the instance accepts them, so they change even
            // when prepare fails.
            sampleRate = rate;
            blockSize = block;
            return instance->prepare (sampleRate, blockSize) == QAAX_OK;
        }

        void process (juce::AudioBuffer<float>& buffer) override
        {
            // The same channels serve as input and output, so the plug-in processes in place; the
            // buffer must hold as many channels as the current component uses.
            instance->process (buffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers(), buffer.getNumSamples());
        }

        // Nothing to release: the instance stays prepared until it is replaced or destroyed.
        void release() override {}

        juce::MemoryBlock getState() override
        {
            std::vector<uint8_t> chunk;
            // An empty block when the instance cannot save its chunk.
            if (instance->saveChunk (chunk) != QAAX_OK)
                return {};
            return { chunk.data(), chunk.size() };
        }

        void setState (const juce::MemoryBlock& state) override
        {
            // The result of loadChunk is not reported to the caller.
            instance->loadChunk (state.getData(), state.getSize());
        }

        bool setBypass (bool on) override
        {
            const auto* parameter = bypassParameter();
            // False when the description has no bypass parameter or the instance refuses the
            // value; on and off are sent as 1.0 and 0.0.
            return parameter != nullptr && instance->setParameter (parameter->identifier, on ? 1.0 : 0.0) == QAAX_OK;
        }

        std::optional<bool> getBypass() override
        {
            double value = 0;
            const auto* parameter = bypassParameter();
            if (parameter == nullptr || instance->getParameter (parameter->identifier, value) != QAAX_OK)
                return std::nullopt;
            // Any value from 0.5 up counts as bypassed.
            return value >= 0.5;
        }

        // The stand-in has no question for it: the GUI object is the answer.
        bool hasEditor() override   { return true; }

        std::unique_ptr<juce::Component> createEditor() override
        {
            std::string error;
            // The reason in error is dropped; a null view gives no editor.
            if (auto view = instance->createView (error))
                return std::make_unique<AaxEditorComponent> (std::move (view));
            return nullptr;
        }

    private:
        const aax::Parameter* bypassParameter() const
        {
            // Found by its name in the module's description; null when the module declares no such
            // parameter.
            return module->getDescription().findParameter ("Master Bypass");
        }

        std::shared_ptr<aax::Module> module;
        std::unique_ptr<aax::Instance> instance;
        double sampleRate;
        int blockSize;
    };

    class AaxLoader final : public PluginLoader
    {
    public:
        juce::String getFormatName() const override          { return "AAX"; }
        // Judged by extension alone; whether the file really holds a module shows only in load.
        bool canLoad (const juce::File& file) const override  { return file.hasFileExtension (".aaxdll"); }

        std::unique_ptr<HostedPlugin> load (const juce::File& file, double sampleRate, int blockSize,
                                            juce::String& error) override
        {
            std::string reason;
            // On failure the module's reason becomes the caller's error.
            auto module = aax::Module::load (file.getFullPathName().toStdString(), reason);
            if (module == nullptr)
            {
                error = fromStd (reason);
                return nullptr;
            }

            const auto& components = module->getDescription().components;
            if (components.empty())
            {
                error = "no component in " + file.getFullPathName();
                return nullptr;
            }

            // Stereo where it is offered, as a host's first track usually is.
            auto index = module->findComponent (2, 2);
            // Without a stereo component the first one is used; the list was checked not to be
            // empty, so index 0 exists.
            if (index < 0)
                index = 0;

            auto instance = module->createInstance (index, reason);
            if (instance == nullptr)
            {
                error = fromStd (reason);
                return nullptr;
            }

            // The module moves into the plug-in, which keeps it loaded for as long as the instance
            // lives.
            return std::make_unique<AaxHostedPlugin> (std::move (module), std::move (instance), sampleRate, blockSize);
        }
    };
}

// Each call makes a new, independent loader.
std::unique_ptr<PluginLoader> createAaxLoader()
{
    return std::make_unique<AaxLoader>();
}
