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

    // Anywhere in the text: [eE][-+]?0*[0-9]{10}. JUCE's number reading gathers such
    // an exponent in an int and overflows it (undefined; ours reads infinity or zero).
    bool holdsLongExponent (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            if (*p != 'e' && *p != 'E')
                continue;
            auto k = p + 1;
            if (*k == '-' || *k == '+')
                ++k;
            while (*k == '0')
                ++k;
            int digits = 0;
            for (; k.isDigit(); ++k)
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
    // A value whose text JUCE's number reading is undefined on is not compared:
    // false in compared until a later copy of its name sets it again.
    void juceLoad (const PanelLayout& layout, PanelState& state, std::vector<bool>& compared,
                   const juce::XmlElement& root)
    {
        const auto knobCount = layout.getKnobCount();
        for (auto* child : root.getChildIterator())
        {
            if (child->isTextElement())
                continue;
            // The decoded text, as our reader sees it: references resolved, CDATA
            // taken in, comments and child tags left out.
            const auto text = child->getAllSubText();
            const bool defined = ! holdsLongExponent (text);
            const auto value = defined ? text.getFloatValue() : 0.0f;
            for (int i = 0; i < knobCount; ++i)
                if (child->getTagName().equalsIgnoreCase (juce::String (layout.knobNameRef (i))))
                {
                    state.setKnobValue (i, value);
                    compared[(size_t) i] = defined;
                }
            for (int j = 0; j < layout.getSwitchCount(); ++j)
                if (child->getTagName().equalsIgnoreCase (juce::String (layout.switchNameRef (j))))
                {
                    state.setSwitchValue (j, value);
                    compared[(size_t) (knobCount + j)] = defined;
                }
        }
    }

    bool sameBitsWhereCompared (const std::vector<float>& a, const std::vector<float>& b, const std::vector<bool>& compared)
    {
        if (a.size() != b.size())
            return false;
        for (size_t k = 0; k < a.size(); ++k)
            if (compared[k] && std::memcmp (&a[k], &b[k], sizeof (float)) != 0)
                return false;
        return true;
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
    std::vector<bool> compared (before.size(), true);
    juceLoad (layout, juceState, compared, *xml);
    if (! sameBitsWhereCompared (valuesOf (juceState), valuesOf (state), compared))
        fail ("a value differs from JUCE's");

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
