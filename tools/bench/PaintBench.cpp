/*
 * Times a full repaint of each product's editor, at each size, against a floor that only blits
 * images drawn once at their shown size. Those images are the photograph and the current frame of
 * each visible Knob. Besides the two medians and their ratio, the table records the editor's own
 * paint alone and the allocations of one repaint. It also records how far the floor's pixels are
 * from the real repaint. A last check tests whether a cached photograph matches the editor's own
 * drawing, both over the whole panel and inside each child's rectangle.
 */
#include "AllocationHook.h"
#include "PanelBench.h"

#include <cstdio>

namespace panelbench
{
    namespace
    {
        // What a window's repaint does: clear the region, paint the editor and its
        // children into it.
        void paintPanel (PanelEditor& editor, juce::Image& target)
        {
            // Clearing first makes every repetition start from the same transparent image.
            target.clear (target.getBounds());
            juce::Graphics g (target);
            // The second argument is JUCE's ignoreAlphaLevel flag.
            editor.paintEntireComponent (g, true);
        }

        struct Blit
        {
            juce::Image image;
            juce::Point<int> at;
        };

        // The floor's images: the photograph and every control's current frame,
        // scaled once to the size they are shown at.
        std::vector<Blit> preScaled (PanelEditor& editor)
        {
            std::vector<Blit> blits;
            // Opaque, like the photograph: blitted without blending.
            juce::Image photograph (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
            {
                juce::Graphics g (photograph);
                editor.paint (g);
            }
            blits.push_back ({ photograph, {} });

            for (auto* child : editor.getChildren())
            {
                // Only Knob children go into the floor. Hidden ones are skipped, as are those with
                // a negative frame and those with an empty size, which could not give an image.
                auto* control = dynamic_cast<Knob*> (child);
                if (control == nullptr || ! control->isVisible() || control->getFrameToDraw() < 0
                     || control->getWidth() <= 0 || control->getHeight() <= 0)
                    continue;

                juce::Image frame (juce::Image::ARGB, control->getWidth(), control->getHeight(), true);
                {
                    juce::Graphics g (frame);
                    control->paint (g);
                }
                // Children of the editor report positions in the editor's coordinates, which is
                // where the blit draws them.
                blits.push_back ({ frame, control->getPosition() });
            }

            // Front to back as the editor paints its children.
            return blits;
        }

        void blitAll (const std::vector<Blit>& blits, juce::Image& target)
        {
            // The same clear as in paintPanel, so both sides do equal setup.
            target.clear (target.getBounds());
            juce::Graphics g (target);
            for (const auto& b : blits)
                g.drawImageAt (b.image, b.at.x, b.at.y);
        }

        // Returns the largest difference of any one channel over all pixels, from 0 to 255,
        // scanning the size of `a`. For example, pixels (10,20,30,255) and (12,20,27,255) give 3.
        int largestDifference (const juce::Image& a, const juce::Image& b)
        {
            const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
            int largest = 0;
            for (int y = 0; y < pa.height; ++y)
                for (int x = 0; x < pa.width; ++x)
                {
                    const auto ca = pa.getPixelColour (x, y);
                    const auto cb = pb.getPixelColour (x, y);
                    largest = std::max ({ largest, std::abs (ca.getRed() - cb.getRed()),
                                          std::abs (ca.getGreen() - cb.getGreen()),
                                          std::abs (ca.getBlue() - cb.getBlue()),
                                          std::abs (ca.getAlpha() - cb.getAlpha()) });
                }
            return largest;
        }
    }

    namespace
    {
        // Whether a cached pre-scaled photograph would give the same pixels as the
        // editor's own scaled drawing: over the whole panel, and inside each
        // control's rectangle when only that control is repainted.
        std::pair<int, int> photographCacheDifference (PanelEditor& editor, const juce::Image& cached)
        {
            const auto bounds = editor.getLocalBounds();
            juce::Image direct (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
            juce::Image blitted (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);

            {
                juce::Graphics g (direct);
                editor.paint (g);
            }
            {
                juce::Graphics g (blitted);
                g.drawImageAt (cached, 0, 0);
            }
            // The first figure compares the whole panel, drawn directly and from the cache.
            const int whole = largestDifference (direct, blitted);

            int partial = 0;
            for (auto* child : editor.getChildren())
            {
                // Each child's rectangle is cut to the panel, and children wholly outside it are
                // skipped.
                const auto area = child->getBounds().getIntersection (bounds);
                if (area.isEmpty())
                    continue;

                // Both images are reused, so they are cleared before each child's comparison.
                direct.clear (bounds);
                blitted.clear (bounds);
                {
                    juce::Graphics g (direct);
                    // The clip limits drawing to the control's area, so the figure shows what a
                    // repaint of that control alone would produce.
                    g.reduceClipRegion (area);
                    editor.paint (g);
                }
                {
                    juce::Graphics g (blitted);
                    g.reduceClipRegion (area);
                    g.drawImageAt (cached, 0, 0);
                }
                // The partial figure keeps the worst difference over all children.
                partial = std::max (partial, largestDifference (direct, blitted));
            }
            return { whole, partial };
        }
    }

    void repaint (const BenchHome& home, std::ostream& out)
    {
        bench::Table table ("6. Full repaint of the open panel against blitting pre-scaled images of the same area",
                            { "product", "size", "repaint (median)", "photograph alone", "blit floor (median)",
                              "ratio", "allocations per repaint (JUCE's renderer)", "pre-scaled frames: largest difference",
                              "pre-scaled photograph: largest difference, whole / one control" });

        for (const auto& product : benchProducts())
        {
            if (! bench::wanted ("repaint/" + product.name))
                continue;

            for (const auto& size : sizes)
            {
                bench::progress ("repaint: " + product.name + " " + size.name);
                auto processor = product.make();
                prepareScale (home, *processor, size);

                // In a window, as a host shows it; the repaint itself is drawn offscreen
                // so that the X server's share is left out.
                auto* editor = openInWindow (*processor);
                pump (50);

                juce::Image target (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
                juce::Image floorTarget (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
                // The images are made after the editor is open at this size, so they match what is
                // shown.
                const auto blits = preScaled (*editor);

                // The repaint and the floor are each looped, and compare() alternates them.
                auto c = bench::compare (bench::looped ([&] { paintPanel (*editor, target); }),
                                         bench::looped ([&] { blitAll (blits, floorTarget); }));

                // The editor's own paint alone: the photograph, scaled.
                auto photograph = bench::measureOnly (bench::looped ([&]
                {
                    // This measures the editor's own paint only, without its children.
                    juce::Graphics g (target);
                    editor->paint (g);
                }));

                // The allocation count covers one repaint, taken after the timing loops.
                std::uint64_t allocated = 0;
                {
                    const allocations::Scope scope;
                    paintPanel (*editor, target);
                    allocated = scope.count();
                }
                // The scoped paintPanel left a full repaint in target. Blitting again gives
                // floorTarget the floor's pixels for the comparison in the row.
                blitAll (blits, floorTarget);
                // front() is the photograph, because preScaled pushes it first.
                const auto photoDiff = photographCacheDifference (*editor, blits.front().image);

                table.add ({ product.name, size.name, bench::formatSeconds (c.measured.median),
                             bench::formatSeconds (photograph.median), bench::formatSeconds (c.floor.median),
                             bench::formatRatio (c.ratio()), std::to_string (allocated),
                             std::to_string (largestDifference (target, floorTarget)),
                             std::to_string (photoDiff.first) + " / " + std::to_string (photoDiff.second) });

                // Each editor is closed before the next size opens.
                closeEditor (*processor, editor);
                pump (5);
            }
        }

        table.write (out);
    }
}
