/*
 * Measures how long each built plug-in takes to load from cold, split into three phases, against
 * the blank plug-in of the same format. For every sample, loading() starts this program again with
 * --load-once, so each load happens in a fresh process. In that child, loadOnce() opens the shared
 * library, reads its descriptions, makes the first instance and prints the three phase times on
 * one line starting with "phases". The parent parses that line. Its samplers record every phase
 * into vectors kept per plug-in, so the table can show the median of each phase beside the median
 * of the totals.
 */
#include "HostBench.h"

#include <cstdio>
#include <sstream>

namespace hostbench
{
    namespace
    {
        // The shared object a JUCE host opens for the file.
        juce::File binaryOf (const std::string& format, const juce::File& file)
        {
            // A VST3 bundle keeps its binary at Contents/x86_64-linux/<name>.so, so Foo.vst3 gives
            // Foo.vst3/Contents/x86_64-linux/Foo.so. A VST file is the shared object itself.
            if (format == "VST3")
                return file.getChildFile ("Contents").getChildFile ("x86_64-linux")
                           .getChildFile (file.getFileNameWithoutExtension() + ".so");
            return file;
        }

        struct Phases
        {
            double open = 0, factory = 0, instance = 0;
            double total() const { return open + factory + instance; }
        };

        // One load in a fresh process, so that nothing is loaded or cached yet.
        bool loadInChild (const char* program, const PluginFile& plugin, Phases& phases)
        {
            juce::ChildProcess child;
            if (! child.start (juce::StringArray { program, "--load-once", plugin.format, plugin.file.getFullPathName() },
                               juce::ChildProcess::wantStdOut))
                return false;

            // All output is read before waiting. The 60-second wait bounds a child that stays
            // alive after writing.
            const auto output = child.readAllProcessOutput();
            child.waitForProcessToFinish (60000);
            // Only the text after the last "phases" is parsed, so anything the library prints
            // earlier is ignored. If any of the three numbers is missing, the stream fails and the
            // sample counts as failed.
            std::istringstream in (output.fromLastOccurrenceOf ("phases", false, false).toStdString());
            return (bool) (in >> phases.open >> phases.factory >> phases.instance);
        }
    }

    int loadOnce (const std::string& formatName, const std::string& path)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const juce::File file (path);
        auto format = makeFormat (formatName);

        // Library open: the dynamic linker and the library's static initialisers.
        const double start = bench::now();
        // The library stays open while the format opens the same file, so the factory phase does
        // not pay for the dynamic linker a second time.
        juce::DynamicLibrary library;
        if (! library.open (binaryOf (formatName, file).getFullPathName()))
            return 1;
        const double opened = bench::now();

        // Factory: the entry point, the factory and its class descriptions, as a
        // host's scan reads them (the library is already open).
        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, file.getFullPathName());
        // Each failed phase exits with its own code (1, 2 or 3) and prints no "phases" line, so
        // the parent sees a failed sample.
        if (found.isEmpty())
            return 2;
        const double described = bench::now();

        juce::String error;
        auto instance = format->createInstanceFromDescription (*found[0], 48000.0, 512, error);
        if (instance == nullptr)
            return 3;
        const double made = bench::now();

        // Nine decimals keep phases shorter than a microsecond readable.
        std::printf ("phases %.9f %.9f %.9f\n", opened - start, described - opened, made - described);
        std::fflush (stdout);
        // The instance is destroyed after the times are printed, so its teardown is not part of
        // any phase.
        instance.reset();
        return 0;
    }

    void loading (std::ostream& out, const char* program)
    {
        bench::Table table ("5. Plug-in load in a fresh process: library open, factory, first instance (goal: at most 1.1 x the blank plug-in)",
                            { "product", "format", "load (median)", "open / factory / instance", "blank (median)",
                              "blank open / factory / instance", "ratio", "goal" });

        for (const auto& plugin : pluginFiles())
        {
            if (! bench::wanted ("load/" + plugin.product + "/" + plugin.format))
                continue;

            bench::progress ("load: " + plugin.product + " " + plugin.format);
            // Indexed as phase[which][k]: which is 0 for the product and 1 for the blank plug-in;
            // k is 0 for open, 1 for factory, 2 for instance.
            std::vector<double> phase[2][3];

            auto sampler = [&] (const PluginFile& file, int which)
            {
                // `which` is copied because the outer lambda returns before the sampler runs.
                return [&, which]
                {
                    Phases p;
                    if (! loadInChild (program, file, p))
                        return 0.0;
                    phase[which][0].push_back (p.open);
                    phase[which][1].push_back (p.factory);
                    phase[which][2].push_back (p.instance);
                    return p.total();
                };
            };

            // compare() alternates product and blank loads, so both see the same machine load.
            const auto c = bench::compare (sampler (plugin, 0), sampler (blankFile (plugin.format), 1));
            auto phasesText = [&] (int which)
            {
                return bench::formatSeconds (bench::statsOf (phase[which][0]).median) + " / "
                     + bench::formatSeconds (bench::statsOf (phase[which][1]).median) + " / "
                     + bench::formatSeconds (bench::statsOf (phase[which][2]).median);
            };

            table.add ({ plugin.product, plugin.format, bench::formatSeconds (c.measured.median), phasesText (0),
                         bench::formatSeconds (c.floor.median), phasesText (1),
                         bench::formatRatio (c.ratio()), bench::verdict (c.ratio(), 1.1) });
        }

        table.write (out);
    }
}
