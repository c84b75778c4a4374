// Several instances of a Velmora VST3 whose update check asks a loopback server
// that accepts and never answers: the user starts a check on an open editor (a
// real right-click and the menu), a host thread keeps loading and saving their
// states meanwhile, then the host closes the editors, deletes the instances and
// unloads the library while every check still waits. The states must be what was
// loaded last, and the process must live on when the workers give up.
#include "StressSupport.h"

#include "EditorWindow.h"
#include "HostedPlugin.h"
#include "SettingsHome.h"

#include "LoopbackHttpServer.h"

#include <cstdlib>
#include <fstream>

using namespace stress;

namespace
{
    bool isMapped (const juce::String& path)
    {
        std::ifstream maps ("/proc/self/maps");
        std::string line;
        while (std::getline (maps, line))
            if (line.find (path.toStdString()) != std::string::npos)
                return true;
        return false;
    }

    int threadCount()
    {
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    }

    bool xdotool (const std::string& arguments)   { return std::system (("xdotool " + arguments).c_str()) == 0; }

    // The user's hand: a right-button press on the panel background, a drag to the
    // menu's last item ("Search for Update") and a release there. Empty if done,
    // else what went wrong. Runs off the message thread, which keeps pumping: the
    // menu runs a loop nested in it.
    std::string searchForUpdate (juce::Rectangle<int> panel)
    {
        XServer x;
        const auto before = x.topLevel().size();

        if (! xdotool ("mousemove --sync " + std::to_string (panel.getX() + 30) + " "
                       + std::to_string (panel.getY() + 70) + " mousedown 3"))
            return "xdotool failed";
        if (! waitUntil ([&] { return x.topLevel().size() > before; }, 20000))
            return "no menu opened";

        const auto menu = x.bounds (x.topLevel().back());
        const auto item = std::to_string (menu.getCentreX()) + " " + std::to_string (menu.getBottom() - 10);
        xdotool ("mousemove --sync " + item + " mousemove_relative --sync 1 0 mouseup 3");
        // A menu ignores a release just after it opened: then the item takes a click.
        if (! waitUntil ([&] { return x.topLevel().size() == before; }, 1000))
            xdotool ("click 1");
        if (! waitUntil ([&] { return x.topLevel().size() == before; }, 20000))
            return "the menu stayed open";
        return {};
    }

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
    // Each instance has its editor open; the user starts a check on the first.
    constexpr int instanceCount = 3, checkingInstances = 1;
    Figures figures { "unload during a check", instanceCount };

    LoopbackHttpServer server (SILENT_SERVER_PORT);
    server.respondWith ([] (const LoopbackHttpServer::Request&)
    {
        LoopbackHttpServer::Response silent;
        silent.neverAnswer = true;
        return silent;
    });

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
        std::atomic<bool> focused { false };
        std::thread focus ([&] { xdotool ("windowfocus --sync " + std::to_string (pluginWindow)); focused = true; });
        pumpUntil ([&] { return focused.load(); });
        focus.join();

        std::atomic<bool> handDone { false };
        std::string handTrouble;
        std::thread hand ([&, panel = screen.bounds (pluginWindow)] { handTrouble = searchForUpdate (panel); handDone = true; });
        pumpUntil ([&] { return handDone.load(); }, 60000);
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
    pumpUntil ([&] { return joined.load(); });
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
