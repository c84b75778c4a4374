#pragma once

#include "FilmStrips.h"
#include "panel/PanelProduct.h"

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
}
