// A host loads the built Velmora VST3, the user asks for an update through the
// panel menu while the maker's server accepts and never answers, and the host closes
// the editor, deletes the instance and unloads the library. The worker still waits
// in code of the plug-in; the process must live on when it finishes.
#include "LoopbackHttpServer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

namespace
{
    bool pumpUntil (const std::function<bool()>& condition, int boundMilliseconds = 20000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) boundMilliseconds;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }
        return true;
    }

    bool waitUntil (const std::function<bool()>& condition, int boundMilliseconds = 30000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (boundMilliseconds);
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        return true;
    }

    // What the X server shows, through a connection of the test's own.
    class XServer
    {
    public:
        XServer() : display (XOpenDisplay (nullptr)) {}
        ~XServer() { if (display != nullptr) XCloseDisplay (display); }

        bool isOpen() const { return display != nullptr; }

        std::vector<Window> viewableChildren (Window parent) const
        {
            std::vector<Window> result;
            Window root = 0, parentOut = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, parent, &root, &parentOut, &children, &count) == 0)
                return result;
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes a {};
                if (XGetWindowAttributes (display, children[i], &a) != 0 && a.map_state == IsViewable)
                    result.push_back (children[i]);
            }
            if (children != nullptr)
                XFree (children);
            return result;
        }

        std::vector<Window> topLevel() const { return viewableChildren (DefaultRootWindow (display)); }

        int viewableDepth (Window w) const
        {
            int deepest = 0;
            for (auto child : viewableChildren (w))
                deepest = std::max (deepest, 1 + viewableDepth (child));
            return deepest;
        }

        Window deepestViewable (Window w) const
        {
            for (auto child : viewableChildren (w))
                if (viewableDepth (child) == viewableDepth (w) - 1)
                    return deepestViewable (child);
            return w;
        }

        juce::Rectangle<int> bounds (Window w) const
        {
            XWindowAttributes a {};
            XGetWindowAttributes (display, w, &a);
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates (display, w, DefaultRootWindow (display), 0, 0, &x, &y, &child);
            return { x, y, a.width, a.height };
        }

    private:
        Display* display;
    };

    // xdotool off the message thread: a menu opened by its click runs a nested loop.
    struct Xdotool
    {
        explicit Xdotool (std::string arguments)
            : thread ([this, arguments]
              {
                  code = std::system (("xdotool " + arguments).c_str());
                  done = true;
              })
        {}
        ~Xdotool() { thread.join(); }

        std::atomic<bool> done { false };
        std::atomic<int> code { -1 };
        std::thread thread;
    };

    bool xdotool (const std::string& arguments)
    {
        Xdotool run (arguments);
        pumpUntil ([&] { return run.done.load(); }, 20000);
        return run.done && run.code == 0;
    }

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

    // A home folder of the test's own: the editor writes its settings file.
    struct TemporaryHome
    {
        TemporaryHome()
        {
            folder.createDirectory();
            ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
            ::setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        }
        ~TemporaryHome() { folder.deleteRecursively(); }

        juce::File folder { juce::File::createTempFile ("home") };
    };
}

TEST (PluginUnload, SilentUpdateCheckOutlivesTheLibraryWithoutHarm)
{
    XServer screen;
    ASSERT_TRUE (screen.isOpen()) << "needs an X server";
    TemporaryHome home;

    LoopbackHttpServer server (SILENT_SERVER_PORT);
    server.respondWith ([] (const LoopbackHttpServer::Request&)
    {
        LoopbackHttpServer::Response silent;
        silent.neverAnswer = true;
        return silent;
    });

    const juce::File library (SILENT_SERVER_PLUGIN);
    const auto bundle = library.getParentDirectory().getParentDirectory().getParentDirectory();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    ASSERT_EQ (types.size(), 1) << bundle.getFullPathName();

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 44100.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;
    instance->prepareToPlay (44100.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    auto window = std::make_unique<juce::Component> ("host window");
    window->setOpaque (true);
    window->addAndMakeVisible (*editor);
    window->setBounds (40, 40, editor->getWidth(), editor->getHeight());
    window->addToDesktop (0);
    window->setVisible (true);

    const auto hostWindow = (Window) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle();
    // The plug-in's own window, embedded in the host's.
    ASSERT_TRUE (pumpUntil ([&] { return screen.viewableDepth (hostWindow) >= 2; }));

    // The window manager's part: the plug-in's window takes the keyboard focus, as
    // when the user clicks into it (a JUCE menu closes in a process without focus).
    const auto pluginWindow = screen.deepestViewable (hostWindow);
    ASSERT_TRUE (xdotool ("windowfocus --sync " + std::to_string (pluginWindow)));

    const auto panel = screen.bounds (pluginWindow);
    const auto threadsBeforeCheck = threadCount();

    // The user's hand, on a thread of its own: the menu runs a loop nested in the
    // message loop, which this thread keeps pumping meanwhile.
    std::atomic<bool> handDone { false };
    std::string handTrouble;
    std::thread hand ([&]
    {
        XServer x;
        const auto run = [] (const std::string& arguments) { return std::system (("xdotool " + arguments).c_str()) == 0; };
        const auto before = x.topLevel().size();

        // A right-button press on the panel background, left of the switches; the
        // listener reads the live button state, so the button stays down meanwhile.
        if (! run ("mousemove --sync " + std::to_string (panel.getX() + 30) + " "
                   + std::to_string (panel.getY() + 70) + " mousedown 3"))
            handTrouble = "xdotool failed";
        else if (! waitUntil ([&] { return x.topLevel().size() > before; }, 20000))
            handTrouble = "no menu opened";
        else
        {
            // Drag to "Search for Update", the menu's last item, and let go there. A
            // menu ignores a release just after it opened: then the item takes a click.
            const auto menu = x.bounds (x.topLevel().back());
            const auto item = std::to_string (menu.getCentreX()) + " " + std::to_string (menu.getBottom() - 10);
            run ("mousemove --sync " + item + " mousemove_relative --sync 1 0 mouseup 3");
            if (! waitUntil ([&] { return x.topLevel().size() == before; }, 1000))
                run ("click 1");
            if (! waitUntil ([&] { return x.topLevel().size() == before; }, 20000))
                handTrouble = "the menu stayed open";
        }
        handDone = true;
    });

    const bool asked = pumpUntil ([&] { return server.requests().size() == 1 || (handDone && ! handTrouble.empty()); });
    pumpUntil ([&] { return handDone.load(); });
    hand.join();
    ASSERT_TRUE (handTrouble.empty()) << handTrouble;
    ASSERT_TRUE (asked);

    ASSERT_TRUE (pumpUntil ([&] { return server.requests().size() == 1; })) << "the check never asked";
    EXPECT_EQ (server.requests()[0].path, "/Plugin/Windows/52730418/1_4_9");
    EXPECT_EQ (server.openConnectionCount(), 1u);
    const auto threadsDuringCheck = threadCount();
    EXPECT_GT (threadsDuringCheck, threadsBeforeCheck);

    // The host closes the view, deletes the instance and unloads the module.
    window->removeChildComponent (editor.get());
    editor.reset();
    window.reset();
    instance->releaseResources();
    instance.reset();
    pumpUntil ([] { return false; }, 200);
    juce::DeletedAtShutdown::deleteAll();   // JUCE's host frees its VST3 modules here

    // A worker ran, so the library stays mapped for it.
    EXPECT_TRUE (isMapped (library.getFullPathName()));
    EXPECT_EQ (server.openConnectionCount(), 1u);   // the server is still silent

    // The worker gives up on the silent server by itself (the request's time-out)
    // and returns through code of the unloaded plug-in.
    EXPECT_TRUE (waitUntil ([&] { return server.openConnectionCount() == 0; }));
    EXPECT_TRUE (waitUntil ([&] { return threadCount() < threadsDuringCheck; }));
    EXPECT_EQ (server.requests().size(), 1u);
}
