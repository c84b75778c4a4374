// A saved session is outside input: any bytes a host hands over must either load
// (and then save again as a fixed point) or change nothing at all. Whatever our
// reader loads, JUCE's XML parser must read as well, to the same values.
#include "ProductTables.h"
#include "panel/PanelLayout.h"
#include "panel/PanelState.h"
#include "panel/StateDocument.h"
#include "../StateValues.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <mutex>
#include <vector>

namespace
{
    [[noreturn]] void fail (const char* what)
    {
        fprintf (stderr, "state document: %s\n", what);
        __builtin_trap();
    }

    bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
    }

    void presetValues (PanelState& state)
    {
        for (int i = 0; i < state.getKnobCount(); ++i)
            state.setKnobValue (i, 0.5f + (float) i);
        for (int j = 0; j < state.getSwitchCount(); ++j)
            state.setSwitchValue (j, 0.25f + (float) j);
    }

    // A host may call setStateInformation on a worker thread with a small stack:
    // the read runs on one of 256 KiB, so that a reader using the stack per level
    // of nesting would crash here long before it did on the main thread.
    class SmallStackThread
    {
    public:
        SmallStackThread()
        {
            pthread_attr_t attributes;
            pthread_attr_init (&attributes);
            pthread_attr_setstacksize (&attributes, 256 * 1024);
            if (pthread_create (&thread, &attributes, [] (void* self) -> void*
                                { static_cast<SmallStackThread*> (self)->serve(); return nullptr; }, this) != 0)
                __builtin_trap();
            pthread_attr_destroy (&attributes);
        }

        void run (std::function<void()> job)
        {
            std::unique_lock<std::mutex> lock (mutex);
            pending = std::move (job);
            wake.notify_all();
            wake.wait (lock, [this] { return ! pending; });
        }

    private:
        void serve()
        {
            std::unique_lock<std::mutex> lock (mutex);
            for (;;)
            {
                wake.wait (lock, [this] { return (bool) pending; });
                pending();
                pending = nullptr;
                wake.notify_all();
            }
        }

        pthread_t thread {};
        std::mutex mutex;
        std::condition_variable wake;
        std::function<void()> pending;
    };

    // Anywhere in the bytes: [eE][-+]?0*[0-9]{10}
    bool holdsLongExponent (const uint8_t* bytes, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
        {
            if (bytes[i] != 'e' && bytes[i] != 'E')
                continue;
            size_t k = i + 1;
            if (k < size && (bytes[k] == '-' || bytes[k] == '+'))
                ++k;
            while (k < size && bytes[k] == '0')
                ++k;
            size_t digits = 0;
            while (k + digits < size && bytes[k + digits] >= '0' && bytes[k + digits] <= '9')
                ++digits;
            if (digits >= 10)
                return true;
        }
        return false;
    }

    // AudioProcessor::getXmlFromBinary, which lives outside juce_core.
    std::unique_ptr<juce::XmlElement> juceXmlFromBinary (const void* data, int size)
    {
        if (size > 8 && juce::ByteOrder::littleEndianInt (data) == 0x21324356)
        {
            const auto length = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4);
            if (length > 0)
                return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (data) + 8,
                                                               juce::jmin (size - 8, length)));
        }
        return {};
    }

    // The load as a plain JUCE plug-in makes it: JUCE's tree, each child of the
    // root against every name ignoring case, the child's whole text as a float.
    void juceLoad (const PanelLayout& layout, PanelState& state, const juce::XmlElement& root)
    {
        for (auto* child : root.getChildIterator())
        {
            if (child->isTextElement())
                continue;
            for (int i = 0; i < layout.getKnobCount(); ++i)
                if (child->getTagName().equalsIgnoreCase (juce::String (layout.knobNameRef (i))))
                    state.setKnobValue (i, child->getAllSubText().getFloatValue());
            for (int j = 0; j < layout.getSwitchCount(); ++j)
                if (child->getTagName().equalsIgnoreCase (juce::String (layout.switchNameRef (j))))
                    state.setSwitchValue (j, child->getAllSubText().getFloatValue());
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    constexpr size_t productCount = std::size (productTables);
    static std::vector<PanelLayout> layouts = []
    {
        std::vector<PanelLayout> all;
        for (auto* table : productTables)
            all.emplace_back (table());
        return all;
    }();
    static auto& hostThread = *new SmallStackThread;   // never destroyed: it waits to the end

    const auto& layout = layouts[data[0] % productCount];
    const auto* document = data + 1;
    const auto documentSize = (int) (size - 1);

    PanelState state (layout.getKnobCount(), layout.getSwitchCount());
    presetValues (state);
    const auto before = valuesOf (state);

    bool loaded = false;
    hostThread.run ([&] { loaded = StateDocument::read (layout, state, document, documentSize); });

    if (! loaded)
    {
        if (! sameBits (before, valuesOf (state)) || state.consumeStateChanged())
            fail ("a refused document changed something");
        return 0;
    }

    if (! state.consumeStateChanged())
        fail ("a loaded document raised no flag");

    // JUCE's parser, given only what ours accepted, reads the same values.
    const auto xml = juceXmlFromBinary (document, documentSize);
    if (xml == nullptr)
        fail ("accepted a document JUCE's parser does not read");
    PanelState juceState (layout.getKnobCount(), layout.getSwitchCount());
    presetValues (juceState);
    // JUCE's number reading overflows an int on an exponent of ten digits or more
    // (undefined, so not compared; ours reads infinity or zero there).
    if (! holdsLongExponent (document, (size_t) documentSize))
    {
        juceLoad (layout, juceState, *xml);
        if (! sameBits (valuesOf (juceState), valuesOf (state)))
            fail ("a value differs from JUCE's");
    }

    // What loaded saves, and the saved document loads back to the same values.
    juce::MemoryBlock saved;
    StateDocument::write (layout, state, saved, true);
    PanelState reloaded (layout.getKnobCount(), layout.getSwitchCount());
    if (! StateDocument::read (layout, reloaded, saved.getData(), (int) saved.getSize()))
        fail ("our own saved document does not load");

    juce::MemoryBlock savedAgain;
    StateDocument::write (layout, reloaded, savedAgain, true);
    if (saved != savedAgain)
        fail ("a saved document does not load back to the same bytes");

    return 0;
}
