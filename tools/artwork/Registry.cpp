#include "Artwork.h"
#include "DroskPanel.h"
#include "FalderPanel.h"
#include "Orbanth2Panel.h"
#include "SaffelPanel.h"
#include "VelmoraPanel.h"
#include "YstelPanel.h"

namespace artwork
{
    using juce::Colour;

    const std::vector<StripFile>& sharedStrips()
    {
        static const std::vector<StripFile> strips {
            { "Knob41.png",  250, 41, StripFile::knob },
            { "Knob3.png",   124,  3, StripFile::knob },
            { "Knob6.png",   248,  6, StripFile::knob },
            { "Knob4.png",   124,  4, StripFile::knob },
            { "Knob5.png",   124,  5, StripFile::knob },
            { "Knob11.png",  250, 11, StripFile::knob },
            { "Knob9.png",   250,  9, StripFile::knob },
            { "Switch3.png", 248,  3, StripFile::switch3 },
            { "Switch2.png", 248,  2, StripFile::switch2 },
        };
        return strips;
    }

    const std::vector<ProductArt>& products()
    {
        static const std::vector<ProductArt> list {
            { "velmora", "VELMORA", velmoraPanelTable, velmoraKnobStrips, "VelmoraPanel.jpg", 1600, 292, false,
              {},
              { PanelStyle::brushed, Colour (0xffb9bcbf), Colour (0xff17181a), Colour (0xff7a1f1b),
                Colour (0xff2a2b2e), "DUAL PROGRAM EQUALIZER" } },
            { "drosk", "DROSK", droskPanelTable, droskKnobStrips, "DroskPanel.jpg", 1600, 438, false,
              {},
              { PanelStyle::brushed, Colour (0xff2b2c2f), Colour (0xffe8e6df), Colour (0xffd9a441),
                Colour (0xffa9abae), "STEREO COMPRESSOR" } },
            { "saffel", "SAFFEL", saffelPanelTable, saffelKnobStrips, "SaffelPanel.jpg", 1600, 292, false,
              {},
              { PanelStyle::painted, Colour (0xffd9cfb8), Colour (0xff2e241b), Colour (0xff5b2a1c),
                Colour (0xff3a3430), "EQUALIZER  COMPRESSOR" } },
            { "orbanth2", "ORBANTH 2", orbanth2PanelTable, orbanth2KnobStrips, "Orbanth2Panel.jpg", 1600, 292, false,
              {},
              { PanelStyle::painted, Colour (0xff1f3550), Colour (0xffe9ecef), Colour (0xffe0b050),
                Colour (0xffb5b8bc), "DYNAMICS PROCESSOR" } },
            // Its own strip.
            { "ystel", "YSTEL", ystelPanelTable, ystelKnobStrips, "YstelPanel.jpg", 1600, 292, false,
              { { "YstelKnob6.png", 124, 6, StripFile::knob } },
              { PanelStyle::brushed, Colour (0xffc9b68f), Colour (0xff1d1a15), Colour (0xff1d1a15),
                Colour (0xff2b2824), "INPUT STAGE" } },
            // One row more than twice the base height.
            { "falder", "FALDER", falderPanelTable, falderKnobStrips, "FalderPanel.jpg", 1600, 439, true,
              { { "FalderKnob7.png", 250, 7, StripFile::knob } },
              { PanelStyle::painted, Colour (0xff5d6866), Colour (0xfff1efe8), Colour (0xffe8c66a),
                Colour (0xffb0b3b6), "CHANNEL STRIP" },
              { { "Phasendrehung", "PHASE" } } },
        };
        return list;
    }

    int knobFrames (const ProductArt& product, const KnobRow& knob)
    {
        return knobStripFrames (product.knobStrips(), knob.steps);
    }

    std::vector<int> reachableFrames (const ProductArt& product, const KnobRow& knob)
    {
        const int frames = knobFrames (product, knob);
        std::vector<int> reachable;

        if (frames <= 0)
            return reachable;

        if (! (knob.stepped && product.knobStrips().steppedKnobsGetRange) || knob.steps <= 0)
        {
            for (int k = 0; k < frames; ++k)
                reachable.push_back (k);
            return reachable;
        }

        // Position i / steps shows frame (int) (i / steps * (frames - 1)).
        for (int i = 0; i <= knob.steps; ++i)
        {
            const int k = (int) ((double) i / knob.steps * (frames - 1));
            if (reachable.empty() || reachable.back() != k)
                reachable.push_back (k);
        }
        return reachable;
    }

    float frameAngle (int k, int n)
    {
        if (n <= 1)
            return 0.0f;

        const float sweep = juce::degreesToRadians (300.0f);
        return -0.5f * sweep + sweep * (float) k / (float) (n - 1);
    }
}
