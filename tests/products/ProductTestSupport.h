#pragma once

// What the product tests share: a product's table as its editor shows it, its state documents, its editor open in a real window (the test
// support) with real presses, the update dialogs it shows, and the update-check
// scenarios of a product that makes a new update object per request, against a
// server on 127.0.0.1.
#include "OpenPanel.h"
#include "SettingsHome.h"
#include "Waits.h"
#include "Xdotool.h"
#include "LoopbackHttpServer.h"
#include "StateDocumentText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace productTests
{
    //==============================================================================
    // The table
    // The plug-in's name, the settings folder's name and the base size.
    void expectPanelIdentity (PanelAudioProcessor& processor, const char* pluginName, const char* productName,
                              int baseWidth, int baseHeight);

    // The editor, open at scale 0, shows every row of the product's own table: each
    // knob, switch and click area at its rectangle, in table order, and the layout
    // gives each its name, steps and action.
    void expectEditorShowsTheTable (OpenPanel& panel, const PanelTable& table);

    juce::Rectangle<int> hotspotArea (const PanelLayout& layout, int k);

    // The range a knob got from the editor; every knob starts at 0.
    void expectKnobRange (const Knob& knob, int frames, double maximum, double interval);

    //==============================================================================
    // State documents
    juce::MemoryBlock savedState (juce::AudioProcessor& processor);
    std::string documentOf (juce::AudioProcessor& processor);
    void loadState (juce::AudioProcessor& processor, const juce::MemoryBlock& state);

    // The child elements of a saved state: name and text, in document order.
    std::vector<std::pair<std::string, std::string>> savedElements (juce::AudioProcessor& processor);


    // The document with and without the declaration, each loaded into a new
    // processor: the load is flagged and the processor writes it back in its own form.
    void expectBothFormsRead (const std::function<std::unique_ptr<PanelAudioProcessor>()>& make,
                              const std::vector<std::string>& names, const std::vector<std::string>& values,
                              bool writesDeclaration, const std::function<void (PanelState&)>& alsoExpect = {});

    //==============================================================================
    // Probes: a product's behaviours over another table, for rows its own lacks.
    PanelProduct withTable (const PanelProduct& base, const PanelTable& table);

    class ProbeProcessor : public PanelAudioProcessor
    {
    public:
        explicit ProbeProcessor (const PanelProduct& product) : PanelAudioProcessor (product) {}
        juce::AudioProcessorEditor* createEditor() override;
    };

    //==============================================================================
    // The editor in its window
    // Sets the scale and waits until the editor has that size.
    bool sizedTo (OpenPanel& panel, float scale, juce::Rectangle<int> size);

    // A press and release of a mouse button at a screen point, through the X server.
    int pressAt (juce::Point<int> screen, int button = 1, double holdSeconds = 0.05);

    // The window in front, then a left press at a panel point (editor coordinates).
    void clickPanelAt (OpenPanel& panel, juce::Point<int> point);

    // A real press inside click area `row` (its centre moved by `offset`): the switch
    // it serves then stores `expected` and shows it.
    void expectPressOnRowSets (OpenPanel& panel, int row, int switchIndex, float expected,
                               juce::Point<int> offset = {});

    // Notes the title of every update dialog that opens and closes it with 0, as
    // "Cancel" or the window's close would, so that no page is opened.
    class DialogWatcher : private juce::Timer
    {
    public:
        DialogWatcher()           { startTimer (20); }
        ~DialogWatcher() override { stopTimer(); }

        const std::vector<juce::String>& titles() const noexcept { return seen; }

    private:
        void timerCallback() override;

        std::vector<juce::String> seen;
        juce::Component::SafePointer<juce::Component> closing;
    };

    //==============================================================================
    // The update check
    extern const char* const updateAvailableReply;
    extern const char* const noUpdateReply;

    LoopbackHttpServer::Response reply (const char* body);
    void answerEveryRequestWith (LoopbackHttpServer& server, const char* body);

    // A home folder of its own and the update check pointed at a server on 127.0.0.1.
    class ProductTest : public ::testing::Test
    {
    protected:
        ProductTest()           { setSiteRoot (server.root()); }
        ~ProductTest() override { setSiteRoot ({}); }

        SettingsHome home;
        LoopbackHttpServer server;
    };

    // Scenarios for a product that makes a new update object per request. Each starts
    // on an open panel whose site root is the server's.
    // No object until the first request; then each check its own, showing its own
    // answer (the server's `body`, the dialog `title`).
    void checkNoUpdateObjectBeforeTheFirstRequest (OpenPanel& panel, LoopbackHttpServer& server,
                                                   const char* body = noUpdateReply,
                                                   const juce::String& title = "No update available");
    void checkTwoRunningChecksShowOnlyTheSecondAnswer (OpenPanel& panel, LoopbackHttpServer& server);
    void checkASilentCheckWaitsAndANewRequestStartsAtOnce (OpenPanel& panel, LoopbackHttpServer& server);
}
