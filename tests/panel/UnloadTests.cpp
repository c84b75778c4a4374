// A host loads the built Velmora VST3, the user asks for an update through the
// panel menu while the maker's server accepts and never answers, and the host closes
// the editor, deletes the instance and unloads the library. The worker still waits
// in code of the plug-in; the process must live on when it finishes.
#include <juce_audio_processors/juce_audio_processors.h>

#include "LoopbackHttpServer.h"
#include "ProcessProbes.h"
#include "SettingsHome.h"
#include "Waits.h"
#include "XServer.h"
#include "Xdotool.h"

#include <atomic>
#include <thread>

TEST (PluginUnload, SilentUpdateCheckOutlivesTheLibraryWithoutHarm)
{
    XServer screen;
    ASSERT_TRUE (screen.isOpen()) << "needs an X server";
    SettingsHome home;

    LoopbackHttpServer server (SILENT_SERVER_PORT);
    server.keepSilent();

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

    const auto hostWindow = nativeWindow (*window);
    // The plug-in's own window, embedded in the host's.
    ASSERT_TRUE (pumpUntil ([&] { return screen.viewableDepth (hostWindow) >= 2; }));

    // The window manager's part: the plug-in's window takes the keyboard focus, as
    // when the user clicks into it (a JUCE menu closes in a process without focus).
    const auto pluginWindow = screen.deepestViewable (hostWindow);
    ASSERT_EQ (Xdotool::run ("windowfocus --sync " + std::to_string (pluginWindow)), 0);

    const auto panel = screen.bounds (pluginWindow);
    const auto threadsBeforeCheck = threadCount();

    // The user's hand, on a thread of its own: the menu runs a loop nested in the
    // message loop, which this thread keeps pumping meanwhile.
    std::atomic<bool> handDone { false };
    std::string handTrouble;
    std::thread hand ([&]
    {
        handTrouble = searchForUpdateByHand (panel);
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
