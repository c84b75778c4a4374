/*
 * Lists the built plug-in files, loads them through JUCE's VST3 or VST hosting, and times
 * processBlock of each against the blank plug-in of the same format. For each plug-in, it takes
 * mono and stereo layouts at each block size from 32 to 4096. Around the product and the blank
 * plug-in it prepares one Loop each, compares their alternating samples, then counts allocations
 * over 1000 calls of each. The results go into two tables: ratios with allocations per call, and
 * the paired medians.
 */
#include "AllocationHook.h"
#include "HostBench.h"
#include "ProductFamily.h"

#include <map>

namespace hostbench
{
    const std::vector<PluginFile>& pluginFiles()
    {
        // The macro gives two entries per product, VST3 first, with paths taken from the
        // BENCH_<name>_VST3 and BENCH_<name>_VST macros.
        static const std::vector<PluginFile> files {
           #define QUORVEL_BENCH_FILES(name) \
            { #name, "VST3", juce::File (BENCH_##name##_VST3) }, { #name, "VST", juce::File (BENCH_##name##_VST) },
            QUORVEL_FOR_EACH_PRODUCT (QUORVEL_BENCH_FILES)
           #undef QUORVEL_BENCH_FILES
        };
        return files;
    }

    const PluginFile& blankFile (const std::string& format)
    {
        static const PluginFile vst3 { "BenchBlank", "VST3", juce::File (BENCH_BenchBlank_VST3) };
        static const PluginFile vst { "BenchBlank", "VST", juce::File (BENCH_BenchBlank_VST) };
        // Any format other than "VST3" gets the VST file, and makeFormat below does the same.
        return format == "VST3" ? vst3 : vst;
    }

    std::unique_ptr<juce::AudioPluginFormat> makeFormat (const std::string& format)
    {
        if (format == "VST3")
            return std::make_unique<juce::VST3PluginFormat>();
        return std::make_unique<juce::VSTPluginFormat>();
    }

    std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormat& format, const juce::File& file, int blockSize)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, file.getFullPathName());
        // A file with no description gives a null instance. When there are several, the first one
        // is used.
        if (found.isEmpty())
            return nullptr;

        juce::String error;
        return format.createInstanceFromDescription (*found[0], 48000.0, blockSize, error);
    }

    namespace
    {
        constexpr int blockSizes[] { 32, 64, 128, 256, 512, 1024, 2048, 4096 };

        bool setLayout (juce::AudioPluginInstance& instance, int channels)
        {
            juce::AudioProcessor::BusesLayout layout;
            // canonicalChannelSet gives mono for 1 and stereo for 2. One input bus and one output
            // bus get the same count.
            layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
            layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
            return instance.setBusesLayout (layout);
        }

        // A host's audio loop around one instance: the same buffer each call.
        struct Loop
        {
            Loop (juce::AudioPluginInstance& i, int channels, int blockSize)
                : instance (i), buffer (channels, blockSize)
            {
                instance.prepareToPlay (48000.0, blockSize);
                // Seed 1 fills every Loop's buffer with the same noise in [-1, 1).
                juce::Random random (1);
                for (int c = 0; c < channels; ++c)
                    for (int s = 0; s < blockSize; ++s)
                        buffer.setSample (c, s, random.nextFloat() * 2.0f - 1.0f);
            }

            // Each Loop is made per block size, so releasing here lets the next size's
            // prepareToPlay start fresh.
            ~Loop() { instance.releaseResources(); }

            // The plug-in processes the buffer in place, so later calls see the output of earlier
            // ones.
            void run() { instance.processBlock (buffer, midi); }

            juce::AudioPluginInstance& instance;
            juce::AudioBuffer<float> buffer;
            juce::MidiBuffer midi;
        };
    }

    void processing (std::ostream& out)
    {
        std::vector<std::string> columns { "product", "format", "in/out" };
        for (const int size : blockSizes)
            columns.push_back (std::to_string (size));
        columns.push_back ("allocations per call, ours / blank");

        bench::Table ratios ("3. processBlock through the built plug-in against the same host loop on the blank plug-in: ratio per block size (goal: at most 1.05)",
                             columns);
        // The times rows have no allocation cell, so that heading is blanked.
        columns.back() = "";
        bench::Table times ("3. processBlock medians per call, product / blank", columns);

        std::map<std::string, std::unique_ptr<juce::AudioPluginFormat>> formats;
        std::map<std::string, std::unique_ptr<juce::AudioPluginInstance>> blanks;
        for (const auto* name : { "VST3", "VST" })
        {
            formats[name] = makeFormat (name);
            // The blank plug-ins are loaded once per format, at the largest block size of 4096.
            blanks[name] = load (*formats[name], blankFile (name).file, 4096);
        }

        for (const auto& plugin : pluginFiles())
        {
            if (! bench::wanted ("process/" + plugin.product + "/" + plugin.format))
                continue;

            bench::progress ("processBlock: " + plugin.product + " " + plugin.format);
            auto instance = load (*formats[plugin.format], plugin.file, 4096);
            auto& blank = *blanks[plugin.format];
            if (instance == nullptr || blank.getTotalNumInputChannels() < 0)
            {
                // The message lands under the first block-size column.
                ratios.add ({ plugin.product, plugin.format, "", "did not load" });
                continue;
            }

            for (const int channels : { 1, 2 })
            {
                const auto layout = std::to_string (channels) + "/" + std::to_string (channels);
                // Both instances must accept the layout. The blank plug-in's layout is changed as
                // well and stays so for the next plug-in.
                if (! setLayout (*instance, channels) || ! setLayout (blank, channels))
                {
                    ratios.add ({ plugin.product, plugin.format, layout, "layout refused" });
                    continue;
                }

                std::vector<std::string> ratioRow { plugin.product, plugin.format, layout };
                std::vector<std::string> timeRow = ratioRow;
                std::uint64_t ours = 0, floors = 0, calls = 0;

                for (const int size : blockSizes)
                {
                    Loop measured (*instance, channels, size);
                    Loop floor (blank, channels, size);
                    const auto c = bench::compare (bench::looped ([&] { measured.run(); }),
                                                   bench::looped ([&] { floor.run(); }));
                    ratioRow.push_back (bench::formatRatio (c.ratio()));
                    timeRow.push_back (bench::formatSeconds (c.measured.median) + " / " + bench::formatSeconds (c.floor.median));

                    // 1000 calls per size over eight sizes make 8000 calls per layout. For
                    // example, 16000 allocations give 2 per call.
                    constexpr int counted = 1000;
                    {
                        const allocations::Scope s;
                        for (int i = 0; i < counted; ++i)
                            measured.run();
                        ours += s.count();
                    }
                    {
                        const allocations::Scope s;
                        for (int i = 0; i < counted; ++i)
                            floor.run();
                        floors += s.count();
                    }
                    calls += counted;
                }

                // Allocations are averaged over every block size, not reported per size.
                ratioRow.push_back (bench::formatCount ((double) ours / (double) calls) + " / "
                                    + bench::formatCount ((double) floors / (double) calls));
                ratios.add (ratioRow);
                times.add (timeRow);
            }
        }

        ratios.write (out);
        times.write (out);
    }
}
