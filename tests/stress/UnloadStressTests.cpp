// Several instances of a Velmora VST3 whose update check asks a loopback server
// that accepts and never answers: the user starts a check on each open editor (a
// real right-click and the menu), a host thread keeps loading and saving their
// states meanwhile, then the host closes the editors, deletes the instances and
// unloads the library while every check still waits. The states must be what was
// loaded last, and the process must live on when the workers give up.
#include "StressSupport.h"

#include "EditorWindow.h"
#include "HostedPlugin.h"
#include "SettingsHome.h"

#include "LoopbackHttpServer.h"
#include "ProcessProbes.h"
#include "Xdotool.h"

using namespace stress;

namespace
{
    juce::MemoryBlock vst3State (const Document& document)
    {
        return StateForms::vst3StateFromChunk (writeDocument (document), 0x58617572, 0x10003);
    }
}

TEST (UnloadStress, LibraryUnloadedWhileACheckWaitsLosesNothing)
{
    XServer screen;
    ASSERT_TRUE (screen.isOpen()) << "needs an X server";
    SettingsHome home;
    // Each instance has its editor open; the user starts a check on each in turn,
    // so every later menu opens while the checks before it still wait. (No update
    // dialog can show here, the server never answers: while one is on screen its
    // modal loop blocks the other editors of the library, and no menu would open.)
    constexpr int instanceCount = 3, checkingInstances = instanceCount;
    Figures figures { "unload during a check", instanceCount };

    LoopbackHttpServer server (SILENT_SERVER_PORT);
    server.keepSilent();

    const juce::File library (SILENT_SERVER_PLUGIN);
    const auto bundle = library.getParentDirectory().getParentDirectory().getParentDirectory();

    std::vector<std::unique_ptr<HostedPlugin>> plugins;
    std::vector<std::unique_ptr<EditorWindow>> windows;
    for (int i = 0; i < instanceCount; ++i)
    {
        juce::String error;
        plugins.push_back (loadPlugin (bundle, error));
        ASSERT_NE (plugins.back(), nullptr) << error;
        windows.push_back (std::make_unique<EditorWindow> ("Velmora", plugins.back()->createEditor()));
        ASSERT_NE (windows.back()->getEditor(), nullptr);
        windows.back()->setTopLeftPosition (40, 40 + 250 * i);
    }

    // A document whose every value lies on every control's steps, so an open
    // editor keeps it as it is: each element 0 or 1 by the bits of the seed.
    const auto shape = readDocument (plugins[0]->getState());
    ASSERT_TRUE (shape.isValid());
    const std::vector<bool> noneFree ((size_t) shape.names.size(), false);

    std::vector<Document> lastLoaded ((size_t) instanceCount);
    std::atomic<bool> stop { false };
    std::atomic<int> checked { 0 }, mismatched { 0 };
    std::thread host ([&]
    {
        for (int seed = 1; ! stop; ++seed)
            for (int i = 0; i < instanceCount; ++i)
            {
                const auto document = variant (shape, noneFree, seed * instanceCount + i);
                plugins[(size_t) i]->setState (vst3State (document));
                lastLoaded[(size_t) i] = document;
                if (readDocument (plugins[(size_t) i]->getState()) != document)
                    ++mismatched;
                ++checked;
            }
    });

    std::string trouble;
    const auto threadsBeforeChecks = threadCount();

    for (int i = 0; i < checkingInstances && trouble.empty(); ++i)
    {
        const auto hostWindow = nativeWindow (*windows[(size_t) i]);
        if (! pumpUntil ([&] { return screen.deepestViewable (hostWindow) != hostWindow; }))
        {
            trouble = "editor " + std::to_string (i) + " never showed";
            break;
        }

        // The window manager's part: the plug-in's window takes the keyboard focus,
        // as when the user clicks into it (a JUCE menu closes without focus).
        windows[(size_t) i]->toFront (true);
        const auto pluginWindow = screen.deepestViewable (hostWindow);
        Xdotool::run ("windowfocus --sync " + std::to_string (pluginWindow));

        std::atomic<bool> handDone { false };
        std::string handTrouble;
        std::thread hand ([&, panel = screen.bounds (pluginWindow)] { handTrouble = searchForUpdateByHand (panel); handDone = true; });
        if (! pumpUntil ([&] { return handDone.load(); }, 60000))
            endProcessStuck ("editor " + std::to_string (i) + ": the hand asking for an update never finished");
        hand.join();

        if (! handTrouble.empty())
            trouble = "editor " + std::to_string (i) + ": " + handTrouble;
        else if (! pumpUntil ([&] { return server.requests().size() == (size_t) i + 1; }))
            trouble = "editor " + std::to_string (i) + ": the check never asked";
        ++figures.cycles;
    }

    // The host thread's last call needs the message loop.
    stop = true;
    std::atomic<bool> joined { false };
    std::thread joiner ([&] { host.join(); joined = true; });
    if (! pumpUntil ([&] { return joined.load(); }))
        endProcessStuck ("the host thread's last state call never returned" + (trouble.empty() ? "" : " (" + trouble + ")"));
    joiner.join();
    ASSERT_TRUE (trouble.empty()) << trouble;

    EXPECT_EQ (server.openConnectionCount(), (size_t) checkingInstances);
    const auto threadsDuringChecks = threadCount();
    EXPECT_GT (threadsDuringChecks, threadsBeforeChecks);

    // While every check waits: each instance holds what was loaded last.
    for (int i = 0; i < instanceCount; ++i)
    {
        const auto now = readDocument (plugins[(size_t) i]->getState());
        EXPECT_EQ (now.texts, lastLoaded[(size_t) i].texts) << "instance " << i;
        if (now != lastLoaded[(size_t) i])
            ++mismatched;
        ++checked;
    }

    // The host closes the views, deletes the instances and unloads the module.
    windows.clear();
    plugins.clear();
    pumpUntil ([] { return false; }, 200);
    juce::DeletedAtShutdown::deleteAll();   // JUCE's host frees its VST3 modules here

    // The workers still run, so the library stays mapped for them.
    EXPECT_TRUE (isMapped (library.getFullPathName()));
    EXPECT_EQ (server.openConnectionCount(), (size_t) checkingInstances);

    // Each worker gives up on the silent server by itself (the request's time-out)
    // and returns through code of the unloaded plug-in.
    EXPECT_TRUE (waitUntil ([&] { return server.openConnectionCount() == 0; }));
    EXPECT_TRUE (waitUntil ([&] { return threadCount() < threadsDuringChecks; }));
    EXPECT_EQ (server.requests().size(), (size_t) checkingInstances);

    figures.statesChecked = checked;
    figures.mismatches = mismatched;
    figures.print();
    EXPECT_EQ (mismatched.load(), 0);
}
