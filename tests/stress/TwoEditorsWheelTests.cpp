// Two editors of the built Velmora VST3 open in one host process, each in a host
// window of its own: the mouse wheel over a knob of one turns that instance's
// knob, never the same knob of the other one, whichever editor was used last.
#include "StressSupport.h"

#include "EditorWindow.h"
#include "HostedPlugin.h"
#include "SettingsHome.h"

#include "Xdotool.h"

using namespace stress;

TEST (TwoEditors, TheWheelTurnsTheKnobOfTheEditorUnderThePointer)
{
    XServer screen;
    ASSERT_TRUE (screen.isOpen()) << "needs an X server";
    SettingsHome home;

    std::vector<std::unique_ptr<HostedPlugin>> plugins;
    std::vector<std::unique_ptr<EditorWindow>> windows;
    std::vector<juce::Rectangle<int>> panels;
    for (int i = 0; i < 2; ++i)
    {
        juce::String error;
        plugins.push_back (loadPlugin (juce::File (VELMORA_VST3), error));
        ASSERT_NE (plugins.back(), nullptr) << error;
        windows.push_back (std::make_unique<EditorWindow> ("Velmora", plugins.back()->createEditor()));
        ASSERT_NE (windows.back()->getEditor(), nullptr);
        windows.back()->setTopLeftPosition (40, 40 + 300 * i);

        const auto hostWindow = nativeWindow (*windows.back());
        ASSERT_TRUE (pumpUntil ([&] { return screen.deepestViewable (hostWindow) != hostWindow; }));
        panels.push_back (screen.bounds (screen.deepestViewable (hostWindow)));
    }

    const auto lowBoost = readDocument (plugins[0]->getState()).names.indexOf ("LowBoost");
    ASSERT_GE (lowBoost, 0);
    const auto valueOf = [&] (int i) { return readDocument (plugins[(size_t) i]->getState()).texts[lowBoost].toStdString(); };
    const auto valuesOf = [&] (int i) { return readDocument (plugins[(size_t) i]->getState()).texts.joinIntoString (" ").toStdString(); };

    // The first knob's centre on the 800 x 146 photograph, scaled to the panel shown.
    const auto knobOn = [] (juce::Rectangle<int> panel)
    {
        return panel.getPosition() + juce::Point<int> (138 * panel.getWidth() / 800, 39 * panel.getHeight() / 146);
    };

    // { the editor the hand used last, the editor whose knob the wheel turns }
    for (const auto [used, turned] : { std::pair { 0, 1 }, std::pair { 1, 0 } })
    {
        SCOPED_TRACE ("used " + std::to_string (used) + ", turned " + std::to_string (turned));
        const auto other = valuesOf (used);
        const auto before = valueOf (turned);

        // A click on the background of one editor, then the hand rests on the
        // other's knob a moment and turns the wheel three notches up.
        const auto& usedPanel = panels[(size_t) used];
        ASSERT_EQ (Xdotool::run (pointerAt (usedPanel.getPosition() + juce::Point<int> (30, 70)) + " sleep 0.3 click 1"), 0);
        ASSERT_EQ (Xdotool::run (pointerAt (knobOn (panels[(size_t) turned])) + " sleep 0.5 click --repeat 3 --delay 150 4"), 0);

        EXPECT_TRUE (pumpUntil ([&] { return valueOf (turned) != before; }, 5000)) << "the knob under the pointer stayed at " << before;
        pumpUntil ([] { return false; }, 300);
        EXPECT_EQ (valuesOf (used), other) << "the other instance changed";
    }
}
