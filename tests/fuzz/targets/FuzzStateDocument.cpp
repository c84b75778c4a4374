// A saved session is outside input: any bytes a host hands over must either load
// (and then save again as a fixed point) or change nothing at all.
#include "ProductTables.h"
#include "panel/PanelLayout.h"
#include "panel/PanelState.h"
#include "panel/StateDocument.h"

#include <cstring>
#include <vector>

namespace
{
    std::vector<float> valuesOf (const PanelState& state)
    {
        std::vector<float> values;
        for (int i = 0; i < state.getKnobCount(); ++i)
            values.push_back (state.getKnobValue (i));
        for (int j = 0; j < state.getSwitchCount(); ++j)
            values.push_back (state.getSwitchValue (j));
        return values;
    }

    bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
    {
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;

    constexpr size_t productCount = sizeof (productTables) / sizeof (productTables[0]);
    static std::vector<PanelLayout> layouts = []
    {
        std::vector<PanelLayout> all;
        for (auto* table : productTables)
            all.emplace_back (table());
        return all;
    }();

    const auto& layout = layouts[data[0] % productCount];
    PanelState state (layout.getKnobCount(), layout.getSwitchCount());
    for (int i = 0; i < state.getKnobCount(); ++i)
        state.setKnobValue (i, 0.5f + (float) i);
    const auto before = valuesOf (state);

    const bool loaded = StateDocument::read (layout, state, data + 1, (int) (size - 1));

    if (! loaded)
    {
        if (! sameBits (before, valuesOf (state)) || state.consumeStateChanged())
            __builtin_trap();   // a refused document changed something
        return 0;
    }

    if (! state.consumeStateChanged())
        __builtin_trap();

    // What loaded saves, and the saved document loads back to the same values.
    juce::MemoryBlock saved;
    StateDocument::write (layout, state, saved, true);
    PanelState reloaded (layout.getKnobCount(), layout.getSwitchCount());
    if (! StateDocument::read (layout, reloaded, saved.getData(), (int) saved.getSize()))
        __builtin_trap();

    juce::MemoryBlock savedAgain;
    StateDocument::write (layout, reloaded, savedAgain, true);
    if (saved != savedAgain)
        __builtin_trap();

    return 0;
}
