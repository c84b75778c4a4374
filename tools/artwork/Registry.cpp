// Lists the artwork: a fixed table of strip images any product may use, and one ProductArt per
// familyArt entry that joins the family's folder, table and strip rule with its art's name,
// photograph, panel colours, own strips and legends. Both lists are built on first call and then
// handed out by reference. knobFrames and reachableFrames work out which frames of a knob's strip
// a control can show, and frameAngle turns a frame index into a drawing rotation.
#define QUORVEL_FAMILY_ART 1
#include "Artwork.h"
#include "ProductFamily.h"

namespace artwork
{
    using juce::Colour;

    const std::vector<StripFile>& sharedStrips()
    {
        // Entries give file name, frame size, frame count and kind, the same order the own strips
        // below are built in.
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

    // Each product as its folder describes it: its table, its strip rule and its art.
    const std::vector<ProductArt>& products()
    {
        static const std::vector<ProductArt> list = []
        {
            std::vector<ProductArt> all;
            for (const auto& entry : familyArt)
            {
                const auto& family = entry.product;
                const auto& art = entry.art();
                // Any finish other than brushed is drawn as painted.
                ProductArt product { family.folder, art.displayName, family.table, family.knobStrips,
                                     art.photoFile, art.photoWidth, art.photoHeight, art.progressiveJpeg, {},
                                     { art.finish == PanelArt::Finish::brushed ? PanelStyle::brushed : PanelStyle::painted,
                                       Colour (art.panel), Colour (art.legend), Colour (art.accent), Colour (art.skirt),
                                       art.model },
                                     {} };
                // Own strips are always knob strips, and only the first ownStripCount entries are
                // read.
                for (int i = 0; i < art.ownStripCount; ++i)
                    product.ownStrips.push_back ({ art.ownStrips[i].fileName, art.ownStrips[i].frameSize,
                                                   art.ownStrips[i].frames, StripFile::knob });
                for (int i = 0; i < art.legendCount; ++i)
                    product.legends.emplace_back (art.legends[i].control, art.legends[i].text);
                all.push_back (std::move (product));
            }
            return all;
        }();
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

        // Every frame is reachable unless the knob is stepped, its strip rule spreads steps over
        // the range, and it has at least one step.
        if (! (knob.stepped && product.knobStrips().steppedKnobsGetRange) || knob.steps <= 0)
        {
            for (int k = 0; k < frames; ++k)
                reachable.push_back (k);
            return reachable;
        }

        // Position i / steps shows frame (int) (i / steps * (frames - 1)).
        for (int i = 0; i <= knob.steps; ++i)
        {
            // Truncation can send neighbouring steps to one frame, and only adjacent repeats are
            // dropped, which is enough because k never falls: 41 frames and 4 steps give 0, 10,
            // 20, 30, 40, while 3 frames and 4 steps give 0, 0, 1, 1, 2, kept as 0, 1, 2.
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
        // Frames are spread evenly over 300 degrees centred on zero, in radians: with 41 frames,
        // frame 0 is -150 degrees, 20 is 0 and 40 is +150.
        return -0.5f * sweep + sweep * (float) k / (float) (n - 1);
    }
}
