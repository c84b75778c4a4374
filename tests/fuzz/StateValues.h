#pragma once

#include "panel/PanelState.h"

#include <vector>

// Every value of a panel state, knobs then switches, as the document orders them.
inline std::vector<float> valuesOf (const PanelState& state)
{
    std::vector<float> values;
    for (int i = 0; i < state.getKnobCount(); ++i)
        values.push_back (state.getKnobValue (i));
    for (int j = 0; j < state.getSwitchCount(); ++j)
        values.push_back (state.getSwitchValue (j));
    return values;
}
