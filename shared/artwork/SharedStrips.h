#pragma once

#include "FilmStrips.h"
#include "panel/PanelProduct.h"

#include <algorithm>

// The film strips several products show, each with the controls it is for.
namespace SharedStrips
{
    inline FilmStrip knob41() { return FilmStrip::forKnobs (FilmStrips::Knob41_png, FilmStrips::Knob41_pngSize, 41); }
    inline FilmStrip knob3()  { return FilmStrip::forKnobs (FilmStrips::Knob3_png, FilmStrips::Knob3_pngSize, 3); }
    inline FilmStrip knob4()  { return FilmStrip::forKnobs (FilmStrips::Knob4_png, FilmStrips::Knob4_pngSize, 4); }
    inline FilmStrip knob5()  { return FilmStrip::forKnobs (FilmStrips::Knob5_png, FilmStrips::Knob5_pngSize, 5); }
    inline FilmStrip knob6()  { return FilmStrip::forKnobs (FilmStrips::Knob6_png, FilmStrips::Knob6_pngSize, 6); }
    inline FilmStrip knob9()  { return FilmStrip::forKnobs (FilmStrips::Knob9_png, FilmStrips::Knob9_pngSize, 9); }
    inline FilmStrip knob11() { return FilmStrip::forKnobs (FilmStrips::Knob11_png, FilmStrips::Knob11_pngSize, 11); }

    inline FilmStrip switch2() { return FilmStrip::forSwitches (FilmStrips::Switch2_png, FilmStrips::Switch2_pngSize, 2); }
    inline FilmStrip switch3() { return FilmStrip::forSwitches (FilmStrips::Switch3_png, FilmStrips::Switch3_pngSize, 3); }

    // The strips a product's editor decodes, in this order: the shared knob strip of
    // every frame count the product's strip rule can choose, the product's own strips
    // (each in place of a shared one for the same controls), and the two switch strips
    // when its table has switches. A frame count with neither strip leaves its knobs
    // without one.
    inline std::vector<FilmStrip> forPanel (const PanelTable& table, const KnobStripRule& rule,
                                            const std::vector<FilmStrip>& own = {})
    {
        const auto chosen = [&rule] (int frames)
        {
            if (rule.otherFrames == frames)
                return true;
            for (int c = 0; c < rule.choiceCount; ++c)
                if (rule.choices[c].frames == frames)
                    return true;
            return false;
        };
        const auto ownServes = [&own] (const FilmStrip& shared)
        {
            return std::any_of (own.begin(), own.end(), [&shared] (const FilmStrip& s)
                                { return s.knobFrames == shared.knobFrames && s.switchPositions == shared.switchPositions; });
        };

        std::vector<FilmStrip> strips;
        for (const auto& shared : { knob41(), knob3(), knob6(), knob4(), knob5(), knob11(), knob9() })
            if (chosen (shared.knobFrames) && ! ownServes (shared))
                strips.push_back (shared);

        strips.insert (strips.end(), own.begin(), own.end());

        if (table.switchCount > 0)
            for (const auto& shared : { switch3(), switch2() })
                if (! ownServes (shared))
                    strips.push_back (shared);

        return strips;
    }
}
