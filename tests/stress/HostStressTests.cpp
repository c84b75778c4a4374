// The built Velmora VST3 under load in the test host's library: many instances
// whose states a host saves and loads on its own threads while editors open and
// close on the message thread, and one editor opened and closed hundreds of times
// with a state load and a new size in between. Nothing may be lost: every state
// read back is the document last loaded.
#include "StressSupport.h"

#include "EditorWindow.h"
#include "HostedPlugin.h"
#include "SettingsHome.h"

#include <deque>

using namespace stress;

namespace
{
    const juce::File velmora { VELMORA_VST3 };

    std::unique_ptr<HostedPlugin> load()
    {
        juce::String error;
        auto plugin = loadPlugin (velmora, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    // As a VST3 host hands a document to the Velmora VST3 (its VST 2.4 id 'Xaur',
    // version 1.0.3).
    juce::MemoryBlock vst3State (const Document& document)
    {
        return StateForms::vst3StateFromChunk (writeDocument (document), 0x58617572, 0x10003);
    }

    // Which elements an open editor leaves as loaded: an editor is opened on a
    // document of values off every step until its timer has applied it.
    std::vector<bool> freeElements (HostedPlugin& plugin, const Document& shape)
    {
        const auto probe = offTheSteps (shape);
        plugin.setState (vst3State (probe));
        {
            EditorWindow window ("Velmora", plugin.createEditor());
            pumpUntil ([&] { return readDocument (plugin.getState()) != probe; }, 3000);
        }

        const auto kept = readDocument (plugin.getState());
        std::vector<bool> free;
        for (int c = 0; c < shape.names.size(); ++c)
            free.push_back (kept.texts[c] == probe.texts[c]);
        return free;
    }

    // The editor's size at a scale, as the panel computes it.
    int scaled (int length, float scale)   { return (int) ((float) length * scale + (float) length); }
}

TEST (HostStress, SixtyFourInstancesKeepTheirStatesWhileEditorsOpenAndClose)
{
    SettingsHome home;
    constexpr int instanceCount = 64, hostThreads = 4, rounds = 8, editorsAtOnce = 8;
    Figures figures { "64 instances", instanceCount };

    std::vector<std::unique_ptr<HostedPlugin>> plugins;
    for (int i = 0; i < instanceCount; ++i)
    {
        plugins.push_back (load());
        ASSERT_NE (plugins.back(), nullptr);
    }

    const auto shape = readDocument (plugins[0]->getState());
    ASSERT_TRUE (shape.isValid());
    const auto free = freeElements (*plugins[0], shape);

    // Each host thread owns every hostThreads-th instance; what it loaded last is
    // read only after it has been joined.
    std::vector<Document> lastLoaded (instanceCount);
    std::atomic<int> checked { 0 }, mismatched { 0 }, threadsDone { 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < hostThreads; ++t)
        threads.emplace_back ([&, t]
        {
            for (int round = 0; round < rounds; ++round)
                for (int i = t; i < instanceCount; i += hostThreads)
                {
                    const auto document = variant (shape, free, i * rounds + round + 1);
                    plugins[(size_t) i]->setState (vst3State (document));
                    lastLoaded[(size_t) i] = document;

                    if (readDocument (plugins[(size_t) i]->getState()) != document)
                        ++mismatched;
                    ++checked;
                }
            ++threadsDone;
        });

    // Meanwhile editors of the instances in turn, several open at once; the loop
    // also serves the message-thread work the host threads' calls wait for.
    std::deque<std::unique_ptr<EditorWindow>> open;
    int failedEditors = 0;
    for (int next = 0; threadsDone < hostThreads || next < instanceCount; ++next)
    {
        auto& plugin = *plugins[(size_t) (next % instanceCount)];
        if (auto editor = plugin.createEditor())
            open.push_back (std::make_unique<EditorWindow> ("Velmora", std::move (editor)));
        else
            ++failedEditors;

        ++figures.cycles;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        if ((int) open.size() > editorsAtOnce)
            open.pop_front();
    }

    for (auto& thread : threads)
        thread.join();

    open.clear();
    pumpUntil ([] { return false; }, 200);

    // After the last editor has gone, each instance still holds what was loaded last.
    for (int i = 0; i < instanceCount; ++i)
    {
        const auto now = readDocument (plugins[(size_t) i]->getState());
        EXPECT_EQ (now, lastLoaded[(size_t) i]) << "instance " << i << ": " << now.texts.joinIntoString (" ");
        if (now != lastLoaded[(size_t) i])
            ++mismatched;
        ++checked;
    }

    figures.statesChecked = checked;
    figures.mismatches = mismatched;
    figures.print();

    EXPECT_EQ (failedEditors, 0);
    EXPECT_EQ (mismatched.load(), 0);
    EXPECT_EQ (checked.load(), instanceCount * (rounds + 1));
    EXPECT_GE (figures.cycles, instanceCount);
}

TEST (HostStress, FiveHundredEditorCyclesWithStateLoadsAndSizeChanges)
{
    XServer screen;
    ASSERT_TRUE (screen.isOpen()) << "needs an X server";
    SettingsHome home;
    // 500 in a plain build; a slower build runs fewer, in about the same time.
    constexpr int cycles = testTime::repetitions (500);
    Figures figures { std::to_string (cycles) + " editor cycles", 1 };

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto shape = readDocument (plugin->getState());
    ASSERT_TRUE (shape.isValid());
    const auto free = freeElements (*plugin, shape);

    // The editor's size at scale 0, with no settings file.
    juce::Rectangle<int> base;
    {
        EditorWindow window ("Velmora", plugin->createEditor());
        ASSERT_NE (window.getEditor(), nullptr);
        base = window.getEditor()->getLocalBounds();
    }

    // Numbers above 0 (a file holding 0 leaves the scale the instance had), and
    // small ones: a larger panel costs every cycle more time, not more coverage.
    const std::pair<const char*, float> scales[] { { "0.25", 0.25f }, { "0.125", 0.125f }, { "0.5", 0.5f }, { "0.375", 0.375f } };
    int wrongSizes = 0, unshown = 0;

    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        SCOPED_TRACE ("cycle " + std::to_string (cycle));
        const auto& [scaleText, scale] = scales[cycle % std::size (scales)];
        ASSERT_TRUE (home.writeSettings ("Velmora", scaleText));

        // The host loads a state on a thread of its own while its message loop runs.
        const auto document = variant (shape, free, cycle + 1);
        std::atomic<bool> loaded { false };
        std::thread host ([&] { plugin->setState (vst3State (document)); loaded = true; });
        pumpUntil ([&] { return loaded.load(); });
        host.join();

        {
            auto editor = plugin->createEditor();
            ASSERT_NE (editor, nullptr);
            EditorWindow window ("Velmora", std::move (editor));

            // Shown: the plug-in's own window is mapped inside the host's.
            const auto hostWindow = nativeWindow (window);
            if (! pumpUntil ([&] { return screen.deepestViewable (hostWindow) != hostWindow; }, 10000))
                ++unshown;

            const juce::Rectangle<int> expected (scaled (base.getWidth(), scale), scaled (base.getHeight(), scale));
            if (window.getEditor()->getLocalBounds() != expected)
            {
                ++wrongSizes;
                ADD_FAILURE() << "editor " << window.getEditor()->getLocalBounds().toString()
                              << ", expected " << expected.toString() << " at scale " << scaleText;
            }
            ++figures.cycles;
        }

        const auto now = readDocument (plugin->getState());
        ++figures.statesChecked;
        if (now != document)
        {
            ++figures.mismatches;
            ADD_FAILURE() << "state after the editor closed: " << now.texts.joinIntoString (" ");
        }
    }

    figures.print();
    EXPECT_EQ (unshown, 0);
    EXPECT_EQ (wrongSizes, 0);
    EXPECT_EQ (figures.mismatches, 0);
}
