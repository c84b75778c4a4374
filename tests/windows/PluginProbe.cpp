// quorvel-plugin-probe: loads one built plug-in file through JUCE's hosting code
// and prints what a host sees, one "key: value" line each. Built for Windows (run
// under Wine) and for Linux, so that state can travel between the two builds.
//   quorvel-plugin-probe <VST3|VST|AAX> <file> [--describe] [--audio]
//       [--load-state <file>] [--save-state <file>] [--editor <release file>]
// State files hold what the plug-in itself reads and writes: the VST 2.4 chunk,
// the VST3 component state, or the AAX stand-in's chunk. --editor keeps the editor open until the release
// file exists (at most a minute), so that its window can be photographed.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <pluginterfaces/base/ipluginbase.h>

#include <pluginterfaces/vst2.x/aeffect.h>

#include "AaxLoader.h"

#if JUCE_LINUX
 #include <X11/Xlib.h>
#endif

#include <functional>
#include <iostream>

namespace
{
    void print (const juce::String& key, const juce::String& value)
    {
        std::cout << key << ": " << value << std::endl;
    }

    template <size_t n>
    juce::String text (const Steinberg::char8 (&chars)[n])
    {
        // strnlen stops at n, so a field filled to its end without a terminating zero still yields
        // only its n bytes.
        return juce::String::fromUTF8 (chars, (int) strnlen (chars, n));
    }

    // The class id as hosts write it: FUID's text, which on Windows reads the
    // bytes in GUID order.
    juce::String classIdText (const Steinberg::TUID id)
    {
       #if JUCE_WINDOWS
        // On Windows the first three GUID fields are little-endian integers, so bytes 0 to 3, 4 to
        // 5 and 6 to 7 are each reversed; bytes 8 to 15 keep their order.
        const int order[] { 3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15 };
       #else
        const int order[] { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
       #endif
        juce::String result;
        // Each byte becomes two upper-case hex digits, 32 in all. Going through unsigned char
        // keeps a byte like 0xAB from turning negative, and the padding keeps 0x0A as "0A".
        for (int i : order)
            result << juce::String::toHexString ((int) (unsigned char) id[i]).paddedLeft ('0', 2).toUpperCase();
        return result;
    }

    // What GetPluginFactory says, asked directly as a VST3 host asks.
    void describeFactory (const juce::File& moduleFile)
    {
        juce::DynamicLibrary module;
        if (! module.open (moduleFile.getFullPathName()))
            return print ("factory", "module not opened");

        using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*)();
        // A module without the export gives null here, and it is reported as having no factory.
        auto getFactory = reinterpret_cast<GetFactory> (module.getFunction ("GetPluginFactory"));
        Steinberg::IPluginFactory* factory = getFactory != nullptr ? getFactory() : nullptr;
        if (factory == nullptr)
            return print ("factory", "none");

        Steinberg::PFactoryInfo info {};
        factory->getFactoryInfo (&info);
        print ("factory vendor", text (info.vendor));
        print ("factory flags", juce::String (info.flags));

        const Steinberg::TUID factory2Iid = INLINE_UID (0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
        Steinberg::IPluginFactory2* factory2 = nullptr;
        // factory2 stays null when the factory does not offer the extended interface, and the loop
        // below then falls back to the older class info.
        factory->queryInterface (factory2Iid, reinterpret_cast<void**> (&factory2));

        const int count = factory->countClasses();
        print ("classes", juce::String (count));
        for (int i = 0; i < count; ++i)
        {
            // The struct starts zeroed, so in the fallback the fields PClassInfo lacks (flags,
            // sub-categories, vendor, version, SDK version) print as 0 and empty text.
            Steinberg::PClassInfo2 c {};
            if (factory2 != nullptr)
            {
                factory2->getClassInfo2 (i, &c);
            }
            else
            {
                Steinberg::PClassInfo c1 {};
                factory->getClassInfo (i, &c1);
                memcpy (c.cid, c1.cid, sizeof (c.cid));
                c.cardinality = c1.cardinality;
                memcpy (c.category, c1.category, sizeof (c.category));
                memcpy (c.name, c1.name, sizeof (c.name));
            }

            print ("class " + juce::String (i),
                   classIdText (c.cid) + " | " + text (c.category) + " | " + text (c.name)
                   + " | cardinality " + juce::String::toHexString (c.cardinality)
                   + " | flags " + juce::String ((int) c.classFlags) + " | " + text (c.subCategories)
                   + " | " + text (c.vendor) + " | " + text (c.version) + " | " + text (c.sdkVersion));
        }

        // The queried interface holds a reference of its own, so it is released apart from the
        // factory.
        if (factory2 != nullptr)
            factory2->release();
        factory->release();
    }

    bool passAudio (juce::AudioPluginInstance& plugin, int channels)
    {
        juce::AudioProcessor::BusesLayout layout;
        // The same canonical set (mono for 1, stereo for 2) goes on the input and the output side.
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
        const auto name = "audio " + juce::String (channels) + "/" + juce::String (channels);

        // A layout the plug-in refuses counts as a failed --audio.
        if (! plugin.setBusesLayout (layout))
            return print (name, "layout refused"), false;

        constexpr int blockSize = 256;
        plugin.prepareToPlay (48000.0, blockSize);

        // Seeded with the channel count, so every run feeds the same noise.
        juce::Random random (channels);
        bool unchanged = true;
        // Four blocks of 256 samples at 48 kHz, about 21 ms of noise. The plug-in passes only if
        // every sample of every block comes back bit for bit.
        for (int block = 0; block < 4; ++block)
        {
            juce::AudioBuffer<float> buffer (channels, blockSize), original (channels, blockSize);
            for (int c = 0; c < channels; ++c)
                for (int s = 0; s < blockSize; ++s)
                    buffer.setSample (c, s, random.nextFloat() * 2.0f - 1.0f);
            // processBlock works in place on buffer, so the input is kept apart for the
            // comparison.
            original.makeCopyOf (buffer);

            juce::MidiBuffer midi;
            plugin.processBlock (buffer, midi);

            for (int c = 0; c < channels; ++c)
                unchanged = unchanged && memcmp (buffer.getReadPointer (c), original.getReadPointer (c),
                                                 sizeof (float) * blockSize) == 0;
        }

        // Released before the next channel count or a later option prepares it again.
        plugin.releaseResources();
        print (name, unchanged ? "unchanged" : "CHANGED");
        return unchanged;
    }

    bool saveState (juce::AudioPluginInstance& plugin, bool vst3, juce::MemoryBlock& state)
    {
        // For VST 2.4 the chunk is the whole state, fetched as a bank, not as one program
        // (isPreset false).
        if (! vst3)
            return juce::VSTPluginFormat::getChunkData (&plugin, state, false);

        juce::MemoryBlock hostState;
        plugin.getStateInformation (hostState);
        // JUCE's VST3 host state is XML in JUCE's binary wrapper, with the component state as
        // base64 in IComponent. Only that decoded part is kept, so the file holds the plug-in's
        // own bytes.
        const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        const auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
        // A missing IComponent element or base64 that does not decode fails the save.
        return component != nullptr && state.fromBase64Encoding (component->getAllSubText());
    }

    bool loadState (juce::AudioPluginInstance& plugin, bool vst3, const juce::MemoryBlock& state)
    {
        if (! vst3)
            return juce::VSTPluginFormat::setChunkData (&plugin, state.getData(), (int) state.getSize(), false);

        // The host's own wrapper around the component state, with the component
        // state replaced; the controller then learns it from the component state.
        juce::MemoryBlock hostState;
        plugin.getStateInformation (hostState);
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        if (xml == nullptr)
            return false;

        // The controller part of the current state is removed, so only the new component state is
        // set.
        xml->deleteAllChildElementsWithTagName ("IEditController");
        auto* component = xml->getChildByName ("IComponent");
        // A host state without an IComponent element gets one.
        if (component == nullptr)
            component = xml->createNewChildElement ("IComponent");
        // Old text goes first, so the element holds only the new base64 and not both run together.
        component->deleteAllTextElements();
        component->addTextElement (state.toBase64Encoding());

        juce::MemoryBlock newState;
        juce::AudioProcessor::copyXmlToBinary (*xml, newState);
        // setStateInformation reports nothing back, so true here means only that the new host
        // state was built and handed over.
        plugin.setStateInformation (newState.getData(), (int) newState.getSize());
        return true;
    }

    // A window of its own with the editor as its only content, as a host shows it
    // (the system's frame: none under a bare X server, so the window is exactly
    // the editor).
    struct EditorHolder : juce::DocumentWindow
    {
        // The 0 asks for no title-bar buttons.
        explicit EditorHolder (juce::Component& content)
            : juce::DocumentWindow ("editor", juce::Colours::black, 0)
        {
            setUsingNativeTitleBar (true);
            // Not owned: the caller keeps the content and the holder must let go of it before that
            // is destroyed. true makes the window follow the content's size.
            setContentNonOwned (&content, true);
        }

        // Left empty, so the close button cannot take the window away while the probe waits.
        void closeButtonPressed() override {}
    };

    bool showEditor (juce::AudioPluginInstance& plugin, const juce::File& releaseFile)
    {
        // The probe owns the editor and deletes it itself once the holder has let go of it.
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
        if (editor == nullptr)
            return print ("editor", "none"), false;

        {
            // Scoped so the window is gone before the editor is deleted below.
            EditorHolder holder (*editor);
            holder.setTopLeftPosition (0, 0);
            holder.setVisible (true);
            holder.toFront (true);

            // Long enough for several of the editor's 200 ms ticks: the scale read
            // from the settings file is applied at the first one.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (3000);
            print ("editor size", juce::String (editor->getWidth()) + "x" + juce::String (editor->getHeight()));

            // The snapshot is taken from the X server (the window's real pixels)
            // by whoever runs the probe: it says where, then waits for the file.
            const auto area = holder.getScreenBounds();
            print ("editor shown", juce::String (area.getX()) + "," + juce::String (area.getY()) + " "
                                       + juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()));
            // At most 600 rounds of 100 ms, the minute the usage allows. An unset release file
            // skips the wait, and the loop ends as soon as the file exists.
            for (int i = 0; i < 600 && releaseFile != juce::File() && ! releaseFile.exists(); ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

            // Takes the non-owned editor out before the holder's destructor runs.
            holder.clearContentComponent();
        }

        editor.reset();
        // Lets the messages queued by the closing editor run before "closed" is printed.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        print ("editor", "closed");
        return true;
    }


    // The AAX stand-in, through its own loader as the test host uses it.
    namespace aax = quorvel::aax;

    juce::String stemText (const aax::Component& c)
    {
        // Input and output channels, for example "2/2".
        return juce::String ((int) c.inputChannels) + "/" + juce::String ((int) c.outputChannels);
    }

    juce::String joined (const std::vector<std::string>& items)
    {
        juce::StringArray list;
        for (const auto& item : items)
            list.add (juce::String::fromUTF8 (item.c_str()));
        return list.joinIntoString (" | ");
    }

    bool passAudio (aax::Module& module, int channels)
    {
        const auto name = "audio " + juce::String (channels) + "/" + juce::String (channels);
        std::string error;
        // A negative index means no component has that stem, which is reported like a refused
        // layout.
        const int index = module.findComponent ((uint32_t) channels, (uint32_t) channels);
        auto instance = index >= 0 ? module.createInstance (index, error) : nullptr;
        constexpr int blockSize = 256;
        if (instance == nullptr || instance->prepare (48000.0, blockSize) != QAAX_OK)
            return print (name, "layout refused"), false;

        juce::Random random (channels);
        bool unchanged = true;
        for (int block = 0; block < 4; ++block)
        {
            juce::AudioBuffer<float> in (channels, blockSize), out (channels, blockSize);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < blockSize; ++i)
                    in.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
            // The output starts cleared, so a plug-in that writes nothing leaves silence that
            // differs from the noise.
            out.clear();

            // A failing process call counts as a change, so the stem prints CHANGED.
            if (instance->process (in.getArrayOfReadPointers(), out.getArrayOfWritePointers(), blockSize) != QAAX_OK)
                unchanged = false;

            for (int c = 0; c < channels; ++c)
                unchanged = unchanged && memcmp (in.getReadPointer (c), out.getReadPointer (c), sizeof (float) * blockSize) == 0;
        }

        print (name, unchanged ? "unchanged" : "CHANGED");
        return unchanged;
    }

    bool showEditor (aax::Instance& instance, const juce::File& releaseFile)
    {
        std::string error;
        auto view = instance.createView (error);
        if (view == nullptr)
            return print ("editor", "none: " + juce::String (error)), false;

        int width = 0, height = 0;
        view->getSize (width, height);

        juce::Component content;
        // jmax keeps the content at least 1x1 when the view reports a zero size.
        content.setSize (juce::jmax (1, width), juce::jmax (1, height));
        EditorHolder holder (content);
        holder.setTopLeftPosition (0, 0);
        holder.setVisible (true);
        holder.toFront (true);

        // A resize reported after the content is destroyed finds the SafePointer null and is
        // dropped.
        juce::Component::SafePointer<juce::Component> safeContent (&content);
        // The view attaches to the holder's native window, and its resize requests resize the
        // content, which the holder follows.
        if (view->attach (holder.getPeer()->getNativeHandle(), [safeContent] (int w, int h)
                          {
                              if (safeContent != nullptr)
                                  safeContent->setSize (w, h);
                          }) != QAAX_OK)
            return print ("editor", "not attached"), false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (3000);
        // The size is asked for again after the pumping, once the view has had time to change it.
        view->getSize (width, height);
        print ("editor size", juce::String (width) + "x" + juce::String (height));
        const auto area = holder.getScreenBounds();
        print ("editor shown", juce::String (area.getX()) + "," + juce::String (area.getY()) + " "
                                   + juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()));
        for (int i = 0; i < 600 && releaseFile != juce::File() && ! releaseFile.exists(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

        // The view is detached and released before the holder is destroyed at the end of the
        // function.
        view->detach();
        view.reset();
        holder.clearContentComponent();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        print ("editor", "closed");
        return true;
    }

    // What the options do with one loaded plug-in, by its format.
    struct ProbeActions
    {
        // runAax and main fill in all five, each capturing its own plug-in by reference, so the
        // actions are used only while that caller's frame lives.
        std::function<void()> describe;
        std::function<bool (int channels)> passAudio;
        std::function<bool (const juce::MemoryBlock&)> loadState;
        std::function<bool (juce::MemoryBlock&)> saveState;
        std::function<bool (const juce::File& releaseFile)> showEditor;
    };

    // The options after the file, in their order: 0 when each did its part, 1 when
    // one failed, 64 at an option it does not know.
    int runOptions (const juce::StringArray& args, const ProbeActions& actions)
    {
        bool ok = true;
        // Starts at 2: args[0] is the format and args[1] the plug-in file.
        for (int i = 2; i < args.size(); ++i)
        {
            const auto& a = args[i];
            const auto fileArgument = [&]
            {
                // Takes the next argument and moves i past it. With none left, the empty name
                // gives the working directory itself, so --editor with no file exists at once and
                // waits no time.
                return juce::File::getCurrentWorkingDirectory().getChildFile (i + 1 < args.size() ? args[++i] : juce::String());
            };

            if (a == "--describe")
            {
                actions.describe();
            }
            else if (a == "--audio")
            {
                // ok comes last in each &&, so a failed mono run does not skip the stereo one.
                ok = actions.passAudio (1) && ok;
                ok = actions.passAudio (2) && ok;
            }
            else if (a == "--load-state")
            {
                juce::MemoryBlock state;
                const bool loaded = fileArgument().loadFileAsData (state) && actions.loadState (state);
                // The size printed is that of the file as read.
                print ("state loaded", loaded ? juce::String ((int) state.getSize()) + " bytes" : juce::String ("failed"));
                ok = ok && loaded;
            }
            else if (a == "--save-state")
            {
                juce::MemoryBlock state;
                const auto out = fileArgument();
                // The file is written only when the plug-in gave its state, and replaceWithData
                // overwrites any file already there.
                const bool saved = actions.saveState (state) && out.replaceWithData (state.getData(), state.getSize());
                print ("state saved", saved ? juce::String ((int) state.getSize()) + " bytes" : juce::String ("failed"));
                ok = ok && saved;
            }
            else if (a == "--editor")
            {
                ok = actions.showEditor (fileArgument()) && ok;
            }
            else
            {
                std::cerr << "unknown option " << a << "\n";
                // An unknown option stops the run at once, and the later options never run.
                return 64;
            }
        }
        return ok ? 0 : 1;
    }

    int runAax (const juce::File& file, const juce::StringArray& args)
    {
        std::string error;
        // On failure the reason comes back through error.
        auto module = aax::Module::load (file.getFullPathName().toStdString(), error);
        if (module == nullptr)
            return print ("load", "failed: " + juce::String (error)), 1;
        print ("load", "ok");

        // State and editor belong to one stereo instance, as a host's track has.
        const int stereo = module->findComponent (2, 2);
        // Without a stereo component no instance is made, and the probe ends before any option
        // runs.
        auto instance = stereo >= 0 ? module->createInstance (stereo, error) : nullptr;
        if (instance == nullptr)
            return print ("instance", "failed: " + juce::String (error)), 1;

        ProbeActions actions;
        actions.describe = [&]
        {
            const auto& d = module->getDescription();
            print ("effect identifier", d.effectIdentifier);
            print ("effect names", joined (d.effectNames));
            print ("package names", joined (d.packageNames));
            print ("manufacturer", d.manufacturerName);
            print ("package version", juce::String::toHexString ((int) d.packageVersion));
            // Ids are padded to eight hex digits, the width of 32 bits.
            print ("manufacturer id", juce::String::toHexString ((int) d.manufacturerId).paddedLeft ('0', 8));
            print ("product id", juce::String::toHexString ((int) d.productId).paddedLeft ('0', 8));
            print ("category", juce::String ((int) d.category));
            juce::StringArray components, parameters;
            for (const auto& c : d.components)
                components.add (stemText (c));
            for (const auto& p : d.parameters)
                parameters.add (juce::String::fromUTF8 (p.name.c_str()));
            print ("components", components.joinIntoString (", "));
            print ("parameters", parameters.joinIntoString (", "));
        };
        actions.passAudio = [&] (int channels) { return passAudio (*module, channels); };
        actions.loadState = [&] (const juce::MemoryBlock& state)
        {
            return instance->loadChunk (state.getData(), state.getSize()) == QAAX_OK;
        };
        actions.saveState = [&] (juce::MemoryBlock& state)
        {
            std::vector<uint8_t> chunk;
            if (instance->saveChunk (chunk) != QAAX_OK)
                return false;
            // The chunk's bytes are copied whole into the block the caller writes to the file.
            state.replaceAll (chunk.data(), chunk.size());
            return true;
        };
        actions.showEditor = [&] (const juce::File& releaseFile) { return showEditor (*instance, releaseFile); };

        const int result = runOptions (args, actions);
        // After a usage error the unload lines are not printed, so their absence marks it.
        if (result == 64)
            return result;

        // The instance goes first, so canUnloadNow is asked with no instance alive.
        instance.reset();
        print ("can unload", module->canUnloadNow() ? "yes" : "no");
        module.reset();
        print ("unloaded", "yes");
        return result;
    }

   #if JUCE_LINUX
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
   #endif
}

int main (int argc, char** argv)
{
   #if JUCE_LINUX
    // XInitThreads has to come before any other Xlib call. The handler returns 0, so an X error is
    // ignored instead of ending the probe.
    XInitThreads();
    XSetErrorHandler (ignoreXError);
   #endif

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // A format and a file are required; anything else is a usage error with exit code 64.
    if (args.size() < 2 || (args[0] != "VST3" && args[0] != "VST" && args[0] != "AAX"))
    {
        std::cerr << "usage: quorvel-plugin-probe <VST3|VST|AAX> <file> [--describe] [--audio]"
                     " [--load-state <file>] [--save-state <file>] [--editor <release file>]\n";
        return 64;
    }

    const bool vst3 = args[0] == "VST3";
    // A relative path is taken from the working directory.
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));

    // Initialised after the usage check, and kept until main returns, so it outlives the plug-in
    // destroyed in the inner scope below.
    juce::ScopedJuceInitialiser_GUI juce;
    if (args[0] == "AAX")
        return runAax (file, args);

    int result = 0;
    {
        // The inner scope destroys the plug-in, then the format, while JUCE is still initialised.
        std::unique_ptr<juce::AudioPluginFormat> format;
        if (vst3)
            format = std::make_unique<juce::VST3PluginFormat>();
        else
            format = std::make_unique<juce::VSTPluginFormat>();

        juce::OwnedArray<juce::PluginDescription> found;
        // A file that holds several types loads only the first one found.
        format->findAllTypesForFile (found, file.getFullPathName());
        if (found.isEmpty())
            return print ("load", "failed"), 1;

        const auto& d = *found.getFirst();
        juce::String error;
        // 48 kHz and 256 samples, the same rate and block size that passAudio prepares with.
        auto plugin = format->createInstanceFromDescription (d, 48000.0, 256, error);
        if (plugin == nullptr)
            return print ("load", "failed: " + error), 1;
        print ("load", "ok");

        ProbeActions actions;
        actions.describe = [&]
        {
            print ("name", d.name);
            print ("descriptive name", d.descriptiveName);
            print ("manufacturer", d.manufacturerName);
            print ("version", d.version);
            print ("category", d.category);
            print ("unique id", juce::String::toHexString (d.uniqueId).paddedLeft ('0', 8));
            print ("channels", juce::String (d.numInputChannels) + "/" + juce::String (d.numOutputChannels));
            print ("instrument", d.isInstrument ? "yes" : "no");
            print ("programs", juce::String (plugin->getNumPrograms()));
            print ("parameters", juce::String (plugin->getParameters().size()));
            // The two flags give "in out", "in none" for input only, "out" for output only, and
            // "none" when neither is set.
            print ("midi", juce::String (plugin->acceptsMidi() ? "in " : "") + (plugin->producesMidi() ? "out" : "none"));
            print ("has editor", plugin->hasEditor() ? "yes" : "no");
            // VST3 describes its factory by opening the module file again. VST 2.4 reads the
            // AEffect that JUCE exposes as the instance's platform-specific data.
            if (vst3)
                describeFactory (file);
            else if (auto* effect = static_cast<AEffect*> (plugin->getPlatformSpecificData()))
            {
                // The effect as the VST 2.4 host interface carries it.
                print ("effect unique id", juce::String::toHexString ((int) effect->uniqueID).paddedLeft ('0', 8));
                print ("effect version", juce::String::toHexString ((int) effect->version));
                print ("effect programs", juce::String ((int) effect->numPrograms));
                print ("effect parameters", juce::String ((int) effect->numParams));
                print ("effect channels", juce::String ((int) effect->numInputs) + "/" + juce::String ((int) effect->numOutputs));
                print ("effect flags", juce::String::toHexString ((int) effect->flags));
            }
        };
        actions.passAudio = [&] (int channels) { return passAudio (*plugin, channels); };
        actions.loadState = [&] (const juce::MemoryBlock& state) { return loadState (*plugin, vst3, state); };
        actions.saveState = [&] (juce::MemoryBlock& state) { return saveState (*plugin, vst3, state); };
        actions.showEditor = [&] (const juce::File& releaseFile) { return showEditor (*plugin, releaseFile); };

        result = runOptions (args, actions);
        if (result == 64)
            return result;

        // "unloaded" is printed only after the plug-in's destruction returns, so a teardown that
        // never returns leaves the line out.
        plugin.reset();
        print ("unloaded", "yes");
    }

    return result;
}
