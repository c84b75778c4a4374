// Draws the panel photographs and the film strips from the products' panel tables.
//
//   ninja -C <build> artwork            regenerates every image in the source tree
//   quorvel_artwork --root <tree> [--preview <folder>] [--product <folder name>]
//
// --preview also writes, per product, the photograph with every control's frame
// drawn into its rectangle (at value 0 and at value 1 with the click areas), to
// check the alignment by eye.

#include "Artwork.h"

#include <iostream>
#include <map>

using namespace artwork;

namespace
{
    // Returns the word after the flag, or an empty string when the flag is absent or is the last
    // argument.
    juce::String argument (const juce::StringArray& args, const char* name)
    {
        const int i = args.indexOf (name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : juce::String();
    }

    juce::Image drawStrip (const StripFile& strip)
    {
        // Switch strips take their frame count from the kind, 2 or 3, not from strip.frames.
        switch (strip.kind)
        {
            case StripFile::switch2: return drawSwitchStrip (strip.frameSize, 2);
            case StripFile::switch3: return drawSwitchStrip (strip.frameSize, 3);
            case StripFile::knob:    break;
        }
        return drawKnobStrip (strip.frameSize, strip.frames);
    }

    // Draws a strip and writes it, or reads it back when it is not to be drawn now.
    juce::Image makeStrip (const StripFile& strip, const juce::File& folder, bool draw)
    {
        // Without drawing, the committed PNG is loaded; a missing file gives an invalid image,
        // which findStrip later treats as absent.
        const auto file = folder.getChildFile (strip.fileName);
        if (! draw)
            return juce::ImageFileFormat::loadFrom (file);

        auto image = drawStrip (strip);
        // A failed write is only reported; the drawn image is still returned and used for the
        // previews.
        if (! writePng (image, file))
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
        std::cout << file.getFullPathName() << "\n";
        return image;
    }

    const juce::Image* findStrip (const std::map<juce::String, juce::Image>& strips, const ProductArt& product,
                                  StripFile::Kind kind, int frames)
    {
        // The product's own strips are searched before the shared ones, so its own strip wins for
        // the same kind and frame count.
        std::vector<StripFile> candidates (product.ownStrips);
        candidates.insert (candidates.end(), sharedStrips().begin(), sharedStrips().end());
        for (auto& s : candidates)
            if (s.kind == kind && s.frames == frames)
            {
                auto found = strips.find (s.fileName);
                // Only the first candidate of that kind and frame count is looked at; if its image
                // is missing or invalid the result is null rather than a later match.
                return found != strips.end() && found->second.isValid() ? &found->second : nullptr;
            }
        return nullptr;
    }

    // The photograph with every control at one end of its travel, as the editor draws it.
    juce::Image composite (const ProductArt& product, const juce::Image& photo,
                           const std::map<juce::String, juce::Image>& strips, bool atMaximum)
    {
        const auto& table = product.table();
        auto image = photo.createCopy();
        juce::Graphics g (image);
        // Scales the table's base coordinates to photograph pixels.
        const float sx = (float) photo.getWidth() / table.baseWidth, sy = (float) photo.getHeight() / table.baseHeight;

        auto drawFrame = [&] (const juce::Image* strip, int frame, int x, int y, int w, int h)
        {
            if (strip == nullptr)
                return;
            // Frames are square, so frame k starts at k × width in the strip.
            const int size = strip->getWidth();
            g.drawImage (*strip, juce::roundToInt (x * sx), juce::roundToInt (y * sy), juce::roundToInt (w * sx), juce::roundToInt (h * sy),
                         0, frame * size, size, size);
        };

        for (int i = 0; i < table.knobCount; ++i)
        {
            const auto& k = table.knobs[i];
            const int frames = knobFrames (product, k);
            // The maximum preview shows the last frame; a knob whose frame count has no matching
            // strip is left undrawn.
            drawFrame (findStrip (strips, product, StripFile::knob, frames), atMaximum ? frames - 1 : 0, k.x, k.y, k.w, k.h);
        }
        for (int i = 0; i < table.switchCount; ++i)
        {
            const auto& s = table.switches[i];
            const int positions = switchStripPositions (s.positions);
            // Any count other than 2 is drawn with the three-position strip.
            const auto kind = positions == 2 ? StripFile::switch2 : StripFile::switch3;
            drawFrame (findStrip (strips, product, kind, positions), atMaximum ? positions - 1 : 0, s.x, s.y, s.w, s.h);
        }
        // Click areas are outlined only on the maximum preview, in translucent red.
        if (atMaximum)
            for (int i = 0; i < table.hotspotCount; ++i)
            {
                const auto& h = table.hotspots[i];
                g.setColour (juce::Colours::red.withAlpha (0.8f));
                g.drawRect (juce::Rectangle<float> (h.x * sx, h.y * sy, h.w * sx, h.h * sy), 1.0f);
            }
        return image;
    }
}

int main (int argc, char** argv)
{
    // Keeps the JUCE graphics subsystem alive for the image and font work below.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    // A relative --root is resolved against the working directory; an absolute one is used as
    // given.
    const juce::File root (argument (args, "--root").isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile (argument (args, "--root"))
                                                                  : juce::File::getCurrentWorkingDirectory());
    const auto previewArg = argument (args, "--preview");
    const auto onlyProduct = argument (args, "--product");

    // The shared strips folder is the sign of a source tree; without it the usage is shown and the
    // exit code is 2.
    if (! root.getChildFile ("shared/artwork/strips").isDirectory())
    {
        std::cerr << "usage: quorvel_artwork --root <source tree> [--preview <folder>] [--product <folder name>]\n";
        return 2;
    }

    // With --product only that product's images are drawn; the shared strips are read back.
    const bool drawShared = onlyProduct.isEmpty();
    // Keyed by strip file name and kept across products, so findStrip sees the shared strips and
    // every product's own strips drawn so far.
    std::map<juce::String, juce::Image> strips;
    for (auto& s : sharedStrips())
        strips[s.fileName] = makeStrip (s, root.getChildFile ("shared/artwork/strips"), drawShared);

    for (auto& product : products())
    {
        if (onlyProduct.isNotEmpty() && onlyProduct != product.folder)
            continue;

        const auto folder = root.getChildFile ("products").getChildFile (product.folder).getChildFile ("artwork");
        folder.createDirectory();
        // A product's own strips are always redrawn, even when only that product is selected.
        for (auto& s : product.ownStrips)
            strips[s.fileName] = makeStrip (s, folder, true);

        const auto photo = drawPhotograph (product);
        const auto photoFile = folder.getChildFile (product.photoFile);
        // Quality 90; a failed photograph write stops the run with exit code 1, unlike a failed
        // strip write.
        if (! writeJpeg (photo, photoFile, product.progressive, 90))
        {
            std::cerr << "cannot write " << photoFile.getFullPathName() << "\n";
            return 1;
        }
        std::cout << photoFile.getFullPathName() << "\n";

        if (previewArg.isNotEmpty())
        {
            // The preview folder is resolved against the working directory, not the root.
            const auto previews = juce::File::getCurrentWorkingDirectory().getChildFile (previewArg);
            previews.createDirectory();
            // Re-reading the written JPEG makes the previews show the compressed pixels rather
            // than the in-memory drawing.
            const auto decoded = juce::ImageFileFormat::loadFrom (photoFile);
            writePng (composite (product, decoded, strips, false), previews.getChildFile (juce::String (product.folder) + "-min.png"));
            writePng (composite (product, decoded, strips, true), previews.getChildFile (juce::String (product.folder) + "-max.png"));
        }
    }
    return 0;
}
