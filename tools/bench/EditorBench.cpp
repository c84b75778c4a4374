/*
 * Measures the panel editors in three ways. First, the time from asking a processor for its editor
 * to the editor's first paint, set against a floor that only decodes the images and draws the
 * photograph once. Second, the heap growth per open editor, set against the pixel bytes that
 * editor holds. Third, the time and allocations of processBlock and of an idle timer tick.
 * openInWindow keeps the phase split of its latest open in a file-scoped record read through
 * lastOpenPhases, so a caller must read it before the next open. Each measurement collects rows in
 * a bench::Table and prints it at the end; bench::wanted filters products.
 */
#include "AllocationHook.h"
#include "PanelBench.h"

#include <algorithm>
#include <tuple>

namespace panelbench
{
    namespace
    {
        // Overwritten by each openInWindow and read through lastOpenPhases.
        OpenPhases phases;
    }

    const OpenPhases& lastOpenPhases() { return phases; }

    PanelEditor* openInWindow (PanelAudioProcessor& processor)
    {
        const double start = bench::now();
        auto* editor = dynamic_cast<PanelEditor*> (processor.createEditorIfNeeded());
        const double made = bench::now();
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        const double shown = bench::now();

        // Paints whatever is pending right away, not when the message loop gets to it, so the
        // first paint falls inside the timing; with no peer there is nothing to paint.
        if (auto* peer = editor->getPeer())
            peer->performAnyPendingRepaintsNow();

        // Seconds spent making the editor, putting it on the desktop and showing it, and painting
        // it.
        phases = { made - start, shown - made, bench::now() - shown };
        return editor;
    }

    void closeEditor (PanelAudioProcessor& processor, PanelEditor* editor)
    {
        // The processor is told before the delete, so it no longer points at the editor once it is
        // gone.
        processor.editorBeingDeleted (editor);
        delete editor;
    }

    void pump (int milliseconds)
    {
        // Runs the message loop for this long, so queued repaints, timers and asynchronous work
        // are handled between steps.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    std::vector<juce::Image> decodeStrips (const PanelProduct& product)
    {
        std::vector<juce::Image> strips;
        juce::PNGImageFormat png;
        for (const auto& strip : product.strips)
        {
            // Reads the embedded bytes in place, with no internal copy.
            juce::MemoryInputStream in (strip.image.data, (size_t) strip.image.size, false);
            strips.push_back (png.decodeImage (in));
        }
        return strips;
    }

    DecodedImages decodeImages (const PanelProduct& product)
    {
        DecodedImages images;
        juce::JPEGImageFormat jpeg;
        juce::MemoryInputStream photograph (product.background.data, (size_t) product.background.size, false);
        images.photograph = jpeg.decodeImage (photograph);
        images.strips = decodeStrips (product);
        return images;
    }

    std::size_t pixelBytes (const juce::Image& image)
    {
        if (! image.isValid())
            return 0;
        // Bytes per row times rows, so any row padding counts as memory the image holds; an
        // invalid image counts zero.
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        return (std::size_t) pixels.lineStride * (std::size_t) pixels.height;
    }

    namespace
    {
        // The floor of an open: the product's images decoded, the photograph drawn
        // once at the panel's size into an image like the window's.
        double openFloor (const PanelProduct& product, int width, int height, bool photographCached,
                          const juce::Image& cachedPhotograph)
        {
            const double start = bench::now();

            DecodedImages images;
            // In the cached case only the strips are decoded, as in an open that finds the
            // photograph in the image cache.
            if (photographCached)
                images = { cachedPhotograph, decodeStrips (product) };
            else
                images = decodeImages (product);

            // A cleared ARGB target at the panel's size. The Graphics scope closes before the
            // clock is read, so the drawing finishes inside the measure.
            juce::Image target (juce::Image::ARGB, width, height, true);
            {
                juce::Graphics g (target);
                g.drawImage (images.photograph, 0, 0, width, height,
                             0, 0, images.photograph.getWidth(), images.photograph.getHeight(), false);
            }

            return bench::now() - start;
        }

        std::size_t heldStripBytes (const PanelEditor& editor)
        {
            // Knobs can share one strip, so each distinct pixel buffer is counted once, recognised
            // by its pointer.
            std::vector<const juce::ImagePixelData*> seen;
            std::size_t bytes = 0;
            for (auto* child : editor.getChildren())
                if (auto* control = dynamic_cast<Knob*> (child))
                    if (auto* pixels = control->getFilmStrip().getPixelData();
                        pixels != nullptr && std::find (seen.begin(), seen.end(), pixels) == seen.end())
                    {
                        seen.push_back (pixels);
                        bytes += pixelBytes (control->getFilmStrip());
                    }
            return bytes;
        }

    }

    void prepareScale (const BenchHome& home, PanelAudioProcessor& processor, const Size& size)
    {
        // A file holding "0" is not applied, so "XS" keeps the instance's 0.
        home.writeSettings (*processor.getPanelLayout(), size.scale == 0.0f ? "0" : "1");
        processor.getPanelState()->setScale (size.scale);
    }

    void editorOpen (const BenchHome& home, std::ostream& out)
    {
        bench::Table table ("1. Editor open, constructor to first paint (goal: at most 1.2 x floor)",
                            { "product", "size", "case", "open (median)", "constructor / window / first paint",
                              "floor (median)", "ratio", "goal" });

        for (const auto& product : benchProducts())
        {
            if (! bench::wanted ("open/" + product.name))
                continue;

            for (const auto& size : sizes)
            {
                bench::progress ("editor open: " + product.name + " " + size.name);

                // Two instances: the first for the cold and repeated opens, the second for an open
                // beside the first's editor.
                auto first = product.make();
                auto second = product.make();
                const auto& definition = product.definition();

                std::vector<double> coldPhases[3], againPhases[3], otherPhases[3];
                // Copies the phases of the open that just finished; it has to run before the next
                // openInWindow overwrites them.
                auto record = [] (std::vector<double>* into)
                {
                    into[0].push_back (lastOpenPhases().constructor);
                    into[1].push_back (lastOpenPhases().window);
                    into[2].push_back (lastOpenPhases().firstPaint);
                };
                auto phasesText = [] (std::vector<double>* from)
                {
                    return bench::formatSeconds (bench::statsOf (from[0]).median) + " / "
                         + bench::formatSeconds (bench::statsOf (from[1]).median) + " / "
                         + bench::formatSeconds (bench::statsOf (from[2]).median);
                };
                // The panel's size at this scale, the target size for the floor's drawing.
                const int width = PanelEditor::scaled (first->getPanelLayout()->getBaseWidth(), size.scale);
                const int height = PanelEditor::scaled (first->getPanelLayout()->getBaseHeight(), size.scale);

                // One open of an instance's editor, constructor to first paint, and its close.
                auto timedOpen = [&] (PanelAudioProcessor& instance, std::vector<double>* phases)
                {
                    prepareScale (home, instance, size);
                    const double start = bench::now();
                    auto* editor = openInWindow (instance);
                    const double elapsed = bench::now() - start;
                    record (phases);
                    closeEditor (instance, editor);
                    pump (5);
                    return elapsed;
                };

                // First editor: nothing in the image cache.
                auto cold = bench::compare (
                    [&]
                    {
                        // Before every sample, images no one uses are dropped, so each first open
                        // has to decode the photograph again.
                        juce::ImageCache::releaseUnusedImages();
                        return timedOpen (*first, coldPhases);
                    },
                    [&] { return openFloor (definition, width, height, false, {}); });

                // The photograph the cache holds, for the floors of the cached cases.
                const auto cached = juce::ImageCache::getFromMemory (definition.background.data, definition.background.size);

                // The same instance again, the cache still holding the photograph.
                auto again = bench::compare ([&] { return timedOpen (*first, againPhases); },
                                             [&] { return openFloor (definition, width, height, true, cached); });

                // A second instance while the first one's editor is open.
                prepareScale (home, *first, size);
                // Held open during the whole comparison, so every open of the second instance
                // happens beside it.
                auto* firstEditor = openInWindow (*first);
                auto other = bench::compare ([&] { return timedOpen (*second, otherPhases); },
                                             [&] { return openFloor (definition, width, height, true, cached); });
                closeEditor (*first, firstEditor);
                pump (5);

                // Each case is reported with its median open, its phase split, its floor and a
                // verdict against 1.2 times the floor.
                const std::tuple<const char*, const bench::Comparison*, std::vector<double>*> cases[] {
                    { "first editor", &cold, coldPhases },
                    { "same instance again (photograph cached)", &again, againPhases },
                    { "second instance (photograph cached)", &other, otherPhases },
                };
                for (const auto& [name, c, p] : cases)
                    table.add ({ product.name, size.name, name,
                                 bench::formatSeconds (c->measured.median), phasesText (p),
                                 bench::formatSeconds (c->floor.median),
                                 bench::formatRatio (c->ratio()), bench::verdict (c->ratio(), 1.2) });
            }
        }

        table.write (out);
    }

    void editorMemory (const BenchHome& home, std::ostream& out)
    {
        bench::Table table ("2. Heap growth per open editor (goal: at most 1.15 x the decoded pixel bytes it holds)",
                            { "product", "editor", "heap growth", "pixel bytes held", "ratio", "goal", "left after close" });

        for (const auto& product : benchProducts())
        {
            if (! bench::wanted ("memory/" + product.name))
                continue;

            bench::progress ("editor memory: " + product.name);
            // Decoded once, outside the rounds, to size the photograph and to total every strip,
            // including any that no control keeps.
            const auto images = decodeImages (product.definition());
            const auto photographBytes = pixelBytes (images.photograph);
            std::size_t stripBytes = 0;
            std::size_t decodedStripBytes = 0;
            for (const auto& strip : images.strips)
                decodedStripBytes += pixelBytes (strip);

            // Medians over several rounds: the allocator's own bookkeeping varies.
            std::vector<double> firstGrowth, secondGrowth, leftOver;
            // At least three rounds, otherwise a third of the repetitions: 30 repetitions give 10
            // rounds.
            for (int round = 0; round < std::max (3, bench::settings().repetitions / 3); ++round)
            {
                auto first = product.make();
                auto second = product.make();
                prepareScale (home, *first, sizes[0]);
                prepareScale (home, *second, sizes[0]);
                // An empty cache and a pumped loop make the first open decode the photograph
                // itself.
                juce::ImageCache::releaseUnusedImages();
                pump (20);

                // Live bytes cover the whole process, so the growth also includes whatever other
                // threads allocate meanwhile.
                const auto before = allocations::liveBytes();
                auto* a = openInWindow (*first);
                pump (20);
                const auto afterFirst = allocations::liveBytes();
                auto* b = openInWindow (*second);
                pump (20);
                const auto afterSecond = allocations::liveBytes();

                // The strips its controls hold; a strip no control shows is freed
                // when the constructor returns.
                stripBytes = heldStripBytes (*b);

                closeEditor (*second, b);
                closeEditor (*first, a);
                // After both closes the cache is emptied and the loop pumped, so leftOver shows
                // what the opens leave behind.
                juce::ImageCache::releaseUnusedImages();
                pump (20);

                firstGrowth.push_back ((double) (afterFirst - before));
                secondGrowth.push_back ((double) (afterSecond - afterFirst));
                leftOver.push_back ((double) (allocations::liveBytes() - before));
            }

            const double first = bench::statsOf (firstGrowth).median;
            const double second = bench::statsOf (secondGrowth).median;
            const double left = bench::statsOf (leftOver).median;
            // The first editor is measured against the photograph plus the strips, the second only
            // against the strips, because it finds the photograph in the cache.
            const double firstHeld = (double) (photographBytes + stripBytes);
            const double secondHeld = (double) stripBytes;

            table.add ({ product.name, "first (photograph decoded)", bench::formatBytes (first),
                         bench::formatBytes (firstHeld), bench::formatRatio (first / firstHeld),
                         bench::verdict (first / firstHeld, 1.15), bench::formatBytes (left) });
            table.add ({ product.name, "second instance (photograph shared)", bench::formatBytes (second),
                         bench::formatBytes (secondHeld) + " (strips)", bench::formatRatio (second / secondHeld),
                         bench::verdict (second / secondHeld, 1.15),
                         "decoded and dropped: " + bench::formatBytes ((double) (decodedStripBytes - stripBytes)) });
        }

        table.write (out);
    }

    void realTimeCalls (const BenchHome& home, std::ostream& out)
    {
        bench::Table table ("3b. Real-time calls of the products' own code (goal: no heap allocation)",
                            { "product", "call", "time (median)", "allocations per call" });

        for (const auto& product : benchProducts())
        {
            if (! bench::wanted ("realtime/" + product.name))
                continue;

            bench::progress ("real-time calls: " + product.name);
            auto processor = product.make();

            // Mono and stereo, each as one input and one output bus of that width, at 48 kHz with
            // 512-sample blocks.
            for (const int channels : { 1, 2 })
            {
                juce::AudioProcessor::BusesLayout layout;
                layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
                layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
                processor->setBusesLayout (layout);
                processor->prepareToPlay (48000.0, 512);

                juce::AudioBuffer<float> buffer (channels, 512);
                // Silent input, processed in place by every call.
                buffer.clear();
                juce::MidiBuffer midi;

                // The time comes from a calibrated looped sampler and the count from a separate
                // plain run of 10000 calls, so calibration and warm-up stay out of the count.
                const auto time = bench::measureOnly (bench::looped ([&] { processor->processBlock (buffer, midi); }));
                constexpr int calls = 10000;
                std::uint64_t counted = 0;
                {
                    // Counts this thread's allocations only, so work on other threads is not
                    // charged to processBlock.
                    const allocations::Scope scope;
                    for (int i = 0; i < calls; ++i)
                        processor->processBlock (buffer, midi);
                    counted = scope.count();
                }

                table.add ({ product.name, "processBlock " + std::to_string (channels) + "/" + std::to_string (channels) + ", 512 samples",
                             bench::formatSeconds (time.median), bench::formatCount ((double) counted / calls) });
                processor->releaseResources();
            }

            // A tick with no flag set, the editor open in its window.
            prepareScale (home, *processor, sizes[0]);
            auto* editor = openInWindow (*processor);
            pump (50);
            // Flags raised by the opening (a pending size change) are taken first.
            editor->timerCallback();

            // Handled like processBlock: timed by the looped sampler, counted over a plain run of
            // 10000 ticks.
            const auto time = bench::measureOnly (bench::looped ([&] { editor->timerCallback(); }));
            constexpr int ticks = 10000;
            std::uint64_t counted = 0;
            {
                const allocations::Scope scope;
                for (int i = 0; i < ticks; ++i)
                    editor->timerCallback();
                counted = scope.count();
            }
            table.add ({ product.name, "timer tick, no flag set", bench::formatSeconds (time.median),
                         bench::formatCount ((double) counted / ticks) });

            closeEditor (*processor, editor);
            pump (5);
        }

        table.write (out);
    }
}
