// Adapts a product's juce::AudioProcessor to the interface in QuorvelAax.h, the
// way JUCE's own wrappers adapt it to theirs. Compiled into each product's .aaxdll,
// so the JucePlugin_* identity macros are that product's.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#if JUCE_LINUX || JUCE_BSD
 #include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>
#endif

#include "QuorvelAax.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
    using namespace juce;

    // The only identifier getParameter and setParameter accept; any other answers
    // QAAX_ERR_NO_SUCH_PARAMETER.
    const char* const bypassIdentifier = "masterBypass";

    // Pairs an interface stem-format code with the JUCE function that builds its channel set; the
    // set is built anew on each call.
    struct StemFormat
    {
        QaaxStemFormat format;
        AudioChannelSet (JUCE_CALLTYPE* channelSet)();   // stdcall in 32-bit Windows builds
    };

    // The arrangements a component side can have, in the order components are listed.
    const StemFormat stemFormats[] {
        { QAAX_STEM_MONO,   &AudioChannelSet::mono },
        { QAAX_STEM_STEREO, &AudioChannelSet::stereo },
        { QAAX_STEM_LCR,    &AudioChannelSet::createLCR },
        { QAAX_STEM_QUAD,   &AudioChannelSet::quadraphonic },
        { QAAX_STEM_5_0,    &AudioChannelSet::create5point0 },
        { QAAX_STEM_5_1,    &AudioChannelSet::create5point1 },
        { QAAX_STEM_7_0,    &AudioChannelSet::create7point0 },
        { QAAX_STEM_7_1,    &AudioChannelSet::create7point1 },
    };

    // A code not in stemFormats, QAAX_STEM_NONE included, gives a disabled channel set.
    AudioChannelSet channelSetOf (QaaxStemFormat format)
    {
        for (auto& stem : stemFormats)
            if (stem.format == format)
                return stem.channelSet();

        return AudioChannelSet::disabled();
    }

    // Every processor the module holds is counted, so that ACFCanUnloadNow can
    // answer truthfully; the temporary one of the registration included.
    std::atomic<int> liveObjects { 0 };

    // Each delete is paired with the decrement matching makeProcessor's increment, so liveObjects
    // falls back however the owning pointer ends: reset, destruction or an early return.
    struct ProcessorDeleter
    {
        void operator() (AudioProcessor* processor) const
        {
            delete processor;
            --liveObjects;
        }
    };

    using ProcessorPtr = std::unique_ptr<AudioProcessor, ProcessorDeleter>;

    // Built with the AAX wrapper type, counted, then handed to a ProcessorPtr so that its deletion
    // uncounts it.
    ProcessorPtr makeProcessor()
    {
        auto processor = createPluginFilterOfType (AudioProcessor::wrapperType_AAX);
        ++liveObjects;
        return ProcessorPtr (processor.release());
    }

    // Starts from the processor's current layout and replaces only the first input and output bus;
    // any further buses keep what they had, and a processor with no input bus keeps an empty input
    // list.
    AudioProcessor::BusesLayout mainLayout (AudioProcessor& processor, const AudioChannelSet& in, const AudioChannelSet& out)
    {
        auto layout = processor.getBusesLayout();

        if (! layout.inputBuses.isEmpty())
            layout.inputBuses.getReference (0) = in;

        if (! layout.outputBuses.isEmpty())
            layout.outputBuses.getReference (0) = out;

        return layout;
    }

    // With preferred channel configurations declared, a layout outside them is refused before the
    // processor is asked; otherwise the processor alone decides.
    bool supportsLayout (AudioProcessor& processor, const AudioProcessor::BusesLayout& layout)
    {
       #ifdef JucePlugin_PreferredChannelConfigurations
        const short configurations[][2] = { JucePlugin_PreferredChannelConfigurations };

        if (! AudioProcessor::containsLayout (layout, configurations))
            return false;
       #endif

        return processor.checkBusesLayoutSupported (layout);
    }

    //==============================================================================
    struct Module
    {
        // Guards startCount and every description member below; liveObjects is atomic and kept
        // outside it.
        std::mutex lock;
        // Startup calls not yet matched by a successful shutdown; the JUCE objects below exist
        // only while it is above zero.
        int startCount = 0;
        std::unique_ptr<ScopedJuceInitialiser_GUI> juceInitialiser;
       #if JUCE_LINUX || JUCE_BSD
        std::unique_ptr<SharedResourcePointer<MessageThread>> messageThread;
       #endif

        // Set by describe and cleared by forgetDescription; the vectors hold data only while it is
        // true.
        bool described = false;
        std::vector<std::string> effectNames, packageNames;
        // c_str pointers into the string vectors, filled only after those are complete so that no
        // reallocation moves the text; the description hands these arrays to the host.
        std::vector<const char*> effectNamePointers, packageNamePointers;
        std::vector<QaaxParameterInfo> parameters;
        std::vector<QaaxComponent> components;
        std::vector<QaaxClassFactory> factories;
        // Points into the vectors above, so it is valid only while they are unchanged.
        QaaxEffectDescription description {};
    };

    // A function-local static, built on the first call from whichever entry point comes first.
    Module& module()
    {
        static Module instance;
        return instance;
    }

    bool isStarted()
    {
        std::lock_guard<std::mutex> guard (module().lock);
        return module().startCount > 0;
    }

    // User-interface work runs on the module's message thread, whichever host
    // thread asks for it; the caller waits.
    void onMessageThread (const std::function<void()>& work)
    {
        // callFunctionOnMessageThread blocks until the function has run, so the address of the
        // caller's std::function stays valid throughout; the const_cast only fits the void*
        // parameter.
        MessageManager::getInstance()->callFunctionOnMessageThread ([] (void* context) -> void*
        {
            (*static_cast<const std::function<void()>*> (context))();
            return nullptr;
        }, const_cast<std::function<void()>*> (&work));
    }

    // Declared ahead because describe stores createInstance in each factory.
    QaaxResult createInstance (const QaaxClassFactory*, QaaxEffect**);

    // Runs under the module lock held by ACFRegisterPlugin.
    void describe (Module& m)
    {
        // As JUCE's wrapper does: one processor, asked and deleted again, never
        // prepared, never given state, never asked for an editor.
        auto processor = makeProcessor();

        m.effectNames = { processor->getName().toStdString() };
        // The processor's name comes first; the product description is added as a second name only
        // when it differs.
        if (m.effectNames.front() != JucePlugin_Desc)
            m.effectNames.push_back (JucePlugin_Desc);

        m.packageNames = { JucePlugin_Desc, JucePlugin_Name };

        // Every input format is tried with every output format, 8 by 8 = 64 pairs; mono in to
        // stereo out can pass, while 5.1 in (6 channels) to stereo out (2) is skipped before the
        // processor is asked.
        for (auto& in : stemFormats)
        {
            for (auto& out : stemFormats)
            {
                const auto inSet = in.channelSet(), outSet = out.channelSet();

                // process() runs on the host's output buffers: a component never has
                // more inputs than outputs.
                if (inSet.size() > outSet.size() || ! supportsLayout (*processor, mainLayout (*processor, inSet, outSet)))
                    continue;

                // The type id is the one JUCE derives from the two main-bus sets; createInstance
                // later matches a factory's typeId against it.
                m.components.push_back ({ in.format, out.format,
                                          (uint32_t) inSet.size(), (uint32_t) outSet.size(),
                                          (uint32_t) processor->getAAXPluginIDForMainBusConfig (inSet, outSet, false) });
            }
        }

        // One factory per component, all sharing createInstance; a factory carries only its type
        // id, which createInstance looks up again.
        for (auto& component : m.components)
            m.factories.push_back ({ sizeof (QaaxClassFactory), component.typeId, createInstance });

        // The only parameter: an on/off switch of two steps that defaults to 0, not bypassed.
        m.parameters = { { bypassIdentifier, "Master Bypass", 2, 0.0 } };

        // Filled last, once both string vectors are final.
        for (auto& name : m.effectNames)   m.effectNamePointers.push_back (name.c_str());
        for (auto& name : m.packageNames)  m.packageNamePointers.push_back (name.c_str());

        auto& d = m.description;
        d.structSize = sizeof (QaaxEffectDescription);
        // JUCE_STRINGIFY turns the identifier macro into a string literal.
        d.effectIdentifier = JUCE_STRINGIFY (JucePlugin_AAXIdentifier);
        d.numEffectNames = (uint32_t) m.effectNamePointers.size();
        d.effectNames = m.effectNamePointers.data();
        d.numPackageNames = (uint32_t) m.packageNamePointers.size();
        d.packageNames = m.packageNamePointers.data();
        d.manufacturerName = JucePlugin_Manufacturer;
        d.packageVersion = (uint32_t) JucePlugin_VersionCode;
        d.manufacturerId = (uint32_t) JucePlugin_AAXManufacturerCode;
        d.productId = (uint32_t) JucePlugin_AAXProductId;
        d.category = (uint32_t) JucePlugin_AAXCategory;
        d.numComponents = (uint32_t) m.components.size();
        d.numParameters = (uint32_t) m.parameters.size();
        d.parameters = m.parameters.data();

        // Set only after every member is filled, so a later ACFRegisterPlugin reuses the same
        // description.
        m.described = true;
    }

    // Empties everything describe filled; ACFShutdown calls it only when the start count reaches
    // zero and no objects live, matching the header's rule that the description is valid until
    // ACFShutdown.
    void forgetDescription (Module& m)
    {
        m.described = false;
        m.effectNames.clear();
        m.packageNames.clear();
        m.effectNamePointers.clear();
        m.packageNamePointers.clear();
        m.parameters.clear();
        m.components.clear();
        m.factories.clear();
        m.description = {};
    }

    //==============================================================================
    // The editor inside the component that goes into the host's window; it follows
    // the editor's own size changes (the panel's size menu) and tells the host.
    class View : public Component,
                 private ComponentListener
    {
    public:
        // Takes ownership of the editor, shows it as its only child and takes its size; the
        // listener lets componentMovedOrResized follow the editor's own resizes.
        explicit View (AudioProcessorEditor* editorToShow)
            : editor (editorToShow)
        {
            setOpaque (true);
            addAndMakeVisible (*editor);
            setSize (editor->getWidth(), editor->getHeight());
            editor->addComponentListener (this);
        }

        ~View() override
        {
            // The listener is removed before the editor is freed, so no callback reaches a View
            // being destroyed.
            editor->removeComponentListener (this);
            editor = nullptr;   // before the processor, as every wrapper does
        }

        // The host callbacks are stored first for componentMovedOrResized; the View stays hidden
        // while it becomes a desktop window inside the native parent, and is shown only once
        // placed.
        void attach (void* nativeParent, const QaaxViewHost& hostToTell)
        {
            host = hostToTell;
            setVisible (false);
            addToDesktop (0, nativeParent);

           #if JUCE_LINUX || JUCE_BSD
            // On X11 the window is also reparented explicitly into the host's Window at 0,0, and
            // the flush sends the request to the server at once.
            auto* display = XWindowSystem::getInstance()->getDisplay();
            X11Symbols::getInstance()->xReparentWindow (display, (::Window) getWindowHandle(), (::Window) nativeParent, 0, 0);
            X11Symbols::getInstance()->xFlush (display);
           #endif

            setVisible (true);
        }

        // The host is cleared first so no size change reaches it after detaching;
        // removeFromDesktop runs only when the View is on the desktop, so a second detach does
        // nothing.
        void detach()
        {
            host = {};
            if (isOnDesktop())
                removeFromDesktop();
        }

        void paint (Graphics& g) override   { g.fillAll (Colours::black); }

    private:
        // Moves are ignored; on a resize the View takes the editor's new size, then the host is
        // told when it gave a callback.
        void componentMovedOrResized (Component& component, bool, bool wasResized) override
        {
            if (! wasResized)
                return;

            setSize (component.getWidth(), component.getHeight());

            if (host.sizeChanged != nullptr)
                host.sizeChanged (host.context, component.getWidth(), component.getHeight());
        }

        // Owned here, so destroying the View destroys the editor.
        std::unique_ptr<AudioProcessorEditor> editor;
        QaaxViewHost host {};
    };

    struct Effect;

    // The object handed to the host as a QaaxGui; effect becomes null when its instance is
    // destroyed first, and view holds the placed editor until it is closed.
    struct Gui : QaaxGui
    {
        Effect* effect = nullptr;
        std::unique_ptr<View> view;
    };

    // The object handed to the host as a QaaxEffect; prepared, maximumBlockSize, buffer and midi
    // are used under the processor's callback lock, gui under guiLock, and bypassed is atomic
    // because setParameter and process may run at once.
    struct Effect : QaaxEffect
    {
        QaaxComponent component {};
        ProcessorPtr processor;
        std::atomic<bool> bypassed { false };
        bool prepared = false;
        int maximumBlockSize = 0;
        AudioBuffer<float> buffer;
        MidiBuffer midi;
        std::mutex guiLock;
        Gui* gui = nullptr;
    };

    // Valid because every QaaxEffect and QaaxGui this module hands out is an Effect or a Gui.
    Effect* asEffect (QaaxEffect* e)   { return static_cast<Effect*> (e); }
    Gui* asGui (QaaxGui* g)            { return static_cast<Gui*> (g); }

    //==============================================================================
    void closeView (Gui& gui)
    {
        // The view, and with it the editor, is destroyed on the message thread; a Gui whose view
        // is already gone is left as it is.
        if (gui.view != nullptr)
            onMessageThread ([&gui] { gui.view = nullptr; });
    }

    // Under the instance's guiLock, closes the view and unlinks the Gui so effectDestroy and
    // effectCreateGui see it gone; a Gui already orphaned by effectDestroy skips that and is only
    // deleted. Either way it uncounts itself.
    void guiDestroy (QaaxGui* g)
    {
        if (g == nullptr)
            return;

        auto* gui = asGui (g);

        if (auto* effect = gui->effect)
        {
            std::lock_guard<std::mutex> guard (effect->guiLock);
            closeView (*gui);
            effect->gui = nullptr;
        }

        delete gui;
        --liveObjects;
    }

    // The size is read on the message thread; a Gui whose view was closed answers QAAX_ERR_FAILED.
    QaaxResult guiGetViewSize (QaaxGui* g, int32_t* width, int32_t* height)
    {
        if (g == nullptr || width == nullptr || height == nullptr)
            return QAAX_ERR_INVALID_ARGUMENT;

        auto* gui = asGui (g);
        if (gui->view == nullptr)
            return QAAX_ERR_FAILED;

        onMessageThread ([&] { *width = gui->view->getWidth(); *height = gui->view->getHeight(); });
        return QAAX_OK;
    }

    // A view already placed is detached first, so a second attach moves the editor to the new
    // parent.
    QaaxResult guiAttach (QaaxGui* g, void* nativeParent, const QaaxViewHost* host)
    {
        if (g == nullptr || nativeParent == nullptr)
            return QAAX_ERR_INVALID_ARGUMENT;

        auto* gui = asGui (g);
        if (gui->view == nullptr)
            return QAAX_ERR_FAILED;

        // Copied here because the header promises a copy; a null host gives an empty one, so no
        // size changes are reported.
        const auto hostToTell = host != nullptr ? *host : QaaxViewHost {};
        onMessageThread ([&] { gui->view->detach(); gui->view->attach (nativeParent, hostToTell); });
        return QAAX_OK;
    }

    // Answers QAAX_OK with no view too, so detaching twice, or after the instance is gone,
    // succeeds.
    QaaxResult guiDetach (QaaxGui* g)
    {
        if (g == nullptr)
            return QAAX_ERR_INVALID_ARGUMENT;

        auto* gui = asGui (g);
        if (gui->view != nullptr)
            onMessageThread ([&] { gui->view->detach(); });

        return QAAX_OK;
    }

    // The initialiser order follows the QaaxGuiFunctions fields.
    const QaaxGuiFunctions guiFunctions { sizeof (QaaxGuiFunctions), guiDestroy, guiGetViewSize, guiAttach, guiDetach };

    //==============================================================================
    void effectDestroy (QaaxEffect* e)
    {
        if (e == nullptr)
            return;

        auto* effect = asEffect (e);

        {
            // A GUI object the host forgot loses its editor now; the object itself
            // stays valid until the host destroys it.
            std::lock_guard<std::mutex> guard (effect->guiLock);
            if (effect->gui != nullptr)
            {
                closeView (*effect->gui);
                // The Gui stays counted in liveObjects until the host calls guiDestroy, which then
                // finds effect null and only deletes it.
                effect->gui->effect = nullptr;
                effect->gui = nullptr;
            }
        }

        // releaseResources is called only to match a prepareToPlay that happened.
        if (effect->prepared)
            effect->processor->releaseResources();

        // Deleting the Effect deletes its processor through ProcessorPtr, which uncounts it.
        delete effect;
    }

    // The callback lock keeps this from overlapping process; a second prepare releases the first
    // one's resources before preparing again.
    QaaxResult effectPrepare (QaaxEffect* e, double sampleRate, int32_t maximumBlockSize)
    {
        if (e == nullptr || ! std::isfinite (sampleRate) || sampleRate <= 0 || maximumBlockSize <= 0)
            return QAAX_ERR_INVALID_ARGUMENT;

        auto* effect = asEffect (e);
        auto& processor = *effect->processor;
        const ScopedLock sl (processor.getCallbackLock());

        if (effect->prepared)
            processor.releaseResources();

        processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
        processor.prepareToPlay (sampleRate, maximumBlockSize);
        // Room for 2048 bytes of MIDI is reserved here rather than in process.
        effect->midi.ensureSize (2048);
        effect->maximumBlockSize = maximumBlockSize;
        effect->prepared = true;
        return QAAX_OK;
    }

    // Arguments are checked before the lock is taken; the prepared state and block limit are
    // checked under it, since prepare sets them under the same lock.
    QaaxResult effectProcess (QaaxEffect* e, const float* const* inputs, float* const* outputs, int32_t numSamples)
    {
        if (e == nullptr)
            return QAAX_ERR_INVALID_ARGUMENT;

        auto* effect = asEffect (e);
        const auto numIns = (int) effect->component.inputChannels;
        const auto numOuts = (int) effect->component.outputChannels;

        // A component with no input channels may pass null inputs, and zero samples pass.
        if ((numIns > 0 && inputs == nullptr) || outputs == nullptr || numSamples < 0)
            return QAAX_ERR_INVALID_ARGUMENT;

        for (int ch = 0; ch < numIns; ++ch)
            if (inputs[ch] == nullptr)
                return QAAX_ERR_INVALID_ARGUMENT;

        for (int ch = 0; ch < numOuts; ++ch)
            if (outputs[ch] == nullptr)
                return QAAX_ERR_INVALID_ARGUMENT;

        auto& processor = *effect->processor;
        const ScopedLock sl (processor.getCallbackLock());

        if (! effect->prepared)
            return QAAX_ERR_NOT_PREPARED;

        if (numSamples > effect->maximumBlockSize)
            return QAAX_ERR_INVALID_ARGUMENT;

        // The processor works in place on the outputs, so inputs are copied there; memmove
        // tolerates overlap and identical buffers skip the copy. Output channels beyond the inputs
        // keep what the host's buffer held.
        for (int ch = 0; ch < numIns; ++ch)
            if (outputs[ch] != inputs[ch])
                std::memmove (outputs[ch], inputs[ch], sizeof (float) * (size_t) numSamples);

        // The AudioBuffer only refers to the host's output pointers, so nothing is allocated or
        // copied for it per block.
        effect->buffer.setDataToReferTo (outputs, numOuts, numSamples);
        // No MIDI comes from the host; the buffer is emptied of whatever the previous block left
        // in it.
        effect->midi.clear();

        if (effect->bypassed.load())
            processor.processBlockBypassed (effect->buffer, effect->midi);
        else
            processor.processBlock (effect->buffer, effect->midi);

        return QAAX_OK;
    }

    // Reports 1.0 or 0.0, not the value last set: a set of 0.7 reads back as 1.0.
    QaaxResult effectGetParameter (QaaxEffect* e, const char* identifier, double* value)
    {
        if (e == nullptr || identifier == nullptr || value == nullptr)
            return QAAX_ERR_INVALID_ARGUMENT;

        if (std::strcmp (identifier, bypassIdentifier) != 0)
            return QAAX_ERR_NO_SUCH_PARAMETER;

        *value = asEffect (e)->bypassed.load() ? 1.0 : 0.0;
        return QAAX_OK;
    }

    // 0.5 and above bypass, so 0.5 turns it on and 0.49 off; a value that is not finite or lies
    // outside 0 to 1 is refused and leaves the state unchanged.
    QaaxResult effectSetParameter (QaaxEffect* e, const char* identifier, double value)
    {
        if (e == nullptr || identifier == nullptr)
            return QAAX_ERR_INVALID_ARGUMENT;

        if (std::strcmp (identifier, bypassIdentifier) != 0)
            return QAAX_ERR_NO_SUCH_PARAMETER;

        if (! std::isfinite (value) || value < 0.0 || value > 1.0)
            return QAAX_ERR_INVALID_ARGUMENT;

        asEffect (e)->bypassed = value >= 0.5;
        return QAAX_OK;
    }

    // The state is serialised anew on each call, so a host asking first for the size and then for
    // the data has it built twice; the size is reported even when the buffer is too small.
    QaaxResult effectSaveChunk (QaaxEffect* e, void* destination, uint32_t capacity, uint32_t* size)
    {
        if (e == nullptr || size == nullptr)
            return QAAX_ERR_INVALID_ARGUMENT;

        MemoryBlock state;
        asEffect (e)->processor->getStateInformation (state);

        // A state the uint32_t size cannot express fails.
        if (state.getSize() > 0xffffffffu)
            return QAAX_ERR_FAILED;

        *size = (uint32_t) state.getSize();

        if (destination == nullptr || capacity < state.getSize())
            return QAAX_ERR_BUFFER_TOO_SMALL;

        std::memcpy (destination, state.getData(), state.getSize());
        return QAAX_OK;
    }

    // A size above the int maximum is refused because setStateInformation takes an int; an empty
    // chunk with null data is passed on.
    QaaxResult effectLoadChunk (QaaxEffect* e, const void* data, uint32_t size)
    {
        if (e == nullptr || (data == nullptr && size > 0) || size > (uint32_t) std::numeric_limits<int>::max())
            return QAAX_ERR_INVALID_ARGUMENT;

        // The processor decides what it accepts; a document it rejects changes nothing.
        asEffect (e)->processor->setStateInformation (data, (int) size);
        return QAAX_OK;
    }

    // guiLock is held through the whole creation, so two calls cannot both make a Gui for one
    // instance; the editor and its View are made on the message thread, the Gui is then filled and
    // counted on the caller's thread.
    QaaxResult effectCreateGui (QaaxEffect* e, QaaxGui** result)
    {
        if (e == nullptr || result == nullptr)
            return QAAX_ERR_INVALID_ARGUMENT;

        auto* effect = asEffect (e);
        std::lock_guard<std::mutex> guard (effect->guiLock);

        if (effect->gui != nullptr || ! effect->processor->hasEditor())
            return QAAX_ERR_FAILED;

        std::unique_ptr<View> view;
        onMessageThread ([&]
        {
            if (auto* editor = effect->processor->createEditorIfNeeded())
                view = std::make_unique<View> (editor);
        });

        // A null editor from the processor ends here with nothing made or counted.
        if (view == nullptr)
            return QAAX_ERR_FAILED;

        auto gui = std::make_unique<Gui>();
        gui->functions = &guiFunctions;
        gui->effect = effect;
        gui->view = std::move (view);
        effect->gui = gui.get();
        ++liveObjects;
        *result = gui.release();
        return QAAX_OK;
    }

    const QaaxEffectFunctions effectFunctions {
        sizeof (QaaxEffectFunctions), effectDestroy, effectPrepare, effectProcess,
        effectGetParameter, effectSetParameter, effectSaveChunk, effectLoadChunk, effectCreateGui
    };

    // The component is copied under the module lock, which is released before the processor is
    // built so construction does not hold it.
    QaaxResult createInstance (const QaaxClassFactory* factory, QaaxEffect** result)
    {
        if (factory == nullptr || result == nullptr)
            return QAAX_ERR_INVALID_ARGUMENT;

        if (! isStarted())
            return QAAX_ERR_NOT_STARTED;

        QaaxComponent component {};
        {
            auto& m = module();
            std::lock_guard<std::mutex> guard (m.lock);
            bool found = false;

            // With duplicate type ids the last match wins.
            for (auto& candidate : m.components)
                if (candidate.typeId == factory->typeId)
                    component = candidate, found = true;

            if (! found)
                return QAAX_ERR_NO_SUCH_COMPONENT;
        }

        auto effect = std::make_unique<Effect>();
        effect->functions = &effectFunctions;
        effect->component = component;
        // Counted from here on, so a return below still balances through ProcessorDeleter.
        effect->processor = makeProcessor();

        auto& processor = *effect->processor;
        // On a refused layout the unique_ptr frees the Effect and with it the processor, which
        // uncounts it.
        if (! processor.setBusesLayout (mainLayout (processor,
                                                    channelSetOf (component.inputStemFormat),
                                                    channelSetOf (component.outputStemFormat))))
            return QAAX_ERR_FAILED;

        *result = effect.release();
        return QAAX_OK;
    }
}

//==============================================================================
extern "C"
{

// Needs no startup; the major is the upper 16 bits, so 0x00010000 gives 1.
QAAX_EXPORT QaaxResult QAAX_CALL ACFGetSDKVersion (uint64_t* version)
{
    if (version == nullptr)
        return QAAX_ERR_INVALID_ARGUMENT;

    *version = QAAX_INTERFACE_VERSION;
    return QAAX_OK;
}

// Counted: only the first call builds the JUCE objects and only the shutdown that brings the count
// back to zero frees them, so three startups need three shutdowns.
QAAX_EXPORT QaaxResult QAAX_CALL ACFStartup (void)
{
    auto& m = module();
    std::lock_guard<std::mutex> guard (m.lock);

    if (m.startCount++ == 0)
    {
        // As JUCE's plug-in wrappers do: the GUI machinery, and on Linux a message
        // thread of the module's own, since the host runs no JUCE loop for us.
        m.juceInitialiser = std::make_unique<ScopedJuceInitialiser_GUI>();
       #if JUCE_LINUX || JUCE_BSD
        m.messageThread = std::make_unique<SharedResourcePointer<MessageThread>>();
       #endif
    }

    return QAAX_OK;
}

// Answers QAAX_BUSY while any processor or Gui lives, leaving the count unchanged so the host can
// call again.
QAAX_EXPORT QaaxResult QAAX_CALL ACFShutdown (void)
{
    auto& m = module();
    std::lock_guard<std::mutex> guard (m.lock);

    if (m.startCount == 0)
        return QAAX_ERR_NOT_STARTED;

    if (liveObjects.load() > 0)
        return QAAX_BUSY;

    if (--m.startCount == 0)
    {
        // The objects go in the reverse of ACFStartup's order: description, message thread, then
        // the initialiser.
        forgetDescription (m);
       #if JUCE_LINUX || JUCE_BSD
        m.messageThread = nullptr;
       #endif
        m.juceInitialiser = nullptr;
    }

    return QAAX_OK;
}

// Describes on the first call after startup; later calls hand out the same description.
QAAX_EXPORT QaaxResult QAAX_CALL ACFRegisterPlugin (const QaaxEffectDescription** description)
{
    if (description == nullptr)
        return QAAX_ERR_INVALID_ARGUMENT;

    auto& m = module();
    std::lock_guard<std::mutex> guard (m.lock);

    if (m.startCount == 0)
        return QAAX_ERR_NOT_STARTED;

    if (! m.described)
        describe (m);

    *description = &m.description;
    return QAAX_OK;
}

// Components exist only once ACFRegisterPlugin has described the module; before that every index
// answers QAAX_ERR_NO_SUCH_COMPONENT. The pointer stays valid until forgetDescription.
QAAX_EXPORT QaaxResult QAAX_CALL ACFRegisterComponent (uint32_t index, const QaaxComponent** component)
{
    if (component == nullptr)
        return QAAX_ERR_INVALID_ARGUMENT;

    auto& m = module();
    std::lock_guard<std::mutex> guard (m.lock);

    if (m.startCount == 0)
        return QAAX_ERR_NOT_STARTED;

    if (! m.described || index >= m.components.size())
        return QAAX_ERR_NO_SUCH_COMPONENT;

    *component = &m.components[index];
    return QAAX_OK;
}

// Before the module is described the factory list is empty, so every type id answers
// QAAX_ERR_NO_SUCH_COMPONENT.
QAAX_EXPORT QaaxResult QAAX_CALL ACFGetClassFactory (uint32_t typeId, const QaaxClassFactory** factory)
{
    if (factory == nullptr)
        return QAAX_ERR_INVALID_ARGUMENT;

    auto& m = module();
    std::lock_guard<std::mutex> guard (m.lock);

    if (m.startCount == 0)
        return QAAX_ERR_NOT_STARTED;

    for (auto& candidate : m.factories)
    {
        if (candidate.typeId == typeId)
        {
            *factory = &candidate;
            return QAAX_OK;
        }
    }

    return QAAX_ERR_NO_SUCH_COMPONENT;
}

// Reads only the counter, without the module lock and whether started or not; describe's temporary
// processor counts only while describe runs.
QAAX_EXPORT QaaxResult QAAX_CALL ACFCanUnloadNow (void)
{
    return liveObjects.load() == 0 ? QAAX_OK : QAAX_BUSY;
}

}

#if JUCE_WINDOWS
#include <windows.h>

// Hands JUCE the module's instance handle when the DLL is loaded; every reason answers true.
extern "C" BOOL WINAPI DllMain (HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        juce::Process::setCurrentModuleInstanceHandle (instance);

    return true;
}
#endif
