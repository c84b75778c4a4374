/*
 * Allocates one atomic per knob and per switch and stores 0 in each, so every value starts at
 * zero.
 */
#include "PanelState.h"

PanelState::PanelState (int knobs, int switches)
    : knobCount (knobs),
      switchCount (switches),
      knobValues (new std::atomic<float>[(size_t) knobs]),
      switchValues (new std::atomic<float>[(size_t) switches])
{
    for (int i = 0; i < knobCount; ++i)
        knobValues[i].store (0.0f);
    for (int j = 0; j < switchCount; ++j)
        switchValues[j].store (0.0f);
}
