#include "YstelPanel.h"

namespace
{
    // Marked stepped with 6 steps, but the editor reads neither: the knob turns
    // continuously over the slider's 0 to 10 on its own strip.
    const KnobRow knobs[] = {
        { "InputL", 515, 45, 60, 60, 6, true },
    };

    const PanelTable table {
        "Ystel", 800, 146,
        knobs, (int) std::size (knobs),
        nullptr, 0,
        nullptr, 0
    };

    // The one strip for the one knob, whatever its step count, and no range: the knob
    // keeps the slider's 0 to 10.
    const KnobStripRule knobStrips { nullptr, 0, 6, false };
}

const PanelTable& ystelPanelTable() { return table; }
const KnobStripRule& ystelKnobStrips() { return knobStrips; }
