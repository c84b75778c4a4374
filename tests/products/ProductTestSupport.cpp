/*
 * Helpers the product tests share: comparing a processor's name, layout and editor against a
 * product's table, saving and loading state documents through the JUCE state calls, building a
 * probe product around a substitute table, and driving an open panel by changing its state or
 * clicking it on screen with xdotool. Changes go into the PanelState and a test then pumps the
 * message loop until the editor reflects them. DialogWatcher records and closes every alert window
 * while it lives. The update scenarios install responders on the loopback server that capture
 * locals, so each one replaces its responder before returning.
 */
#include "ProductTestSupport.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace productTests
{
    // The table tests pass the product's settings folder as `productName`, so the layout's product
    // name is checked against that folder, "" for Orbanth2 and Falder.
    void expectPanelIdentity (PanelAudioProcessor& processor, const char* pluginName, const char* productName,
                              int baseWidth, int baseHeight)
    {
        const auto& layout = *processor.getPanelLayout();
        EXPECT_EQ (processor.getName(), pluginName);
        EXPECT_EQ (layout.getProductName(), productName);
        EXPECT_EQ (layout.getBaseWidth(), baseWidth);
        EXPECT_EQ (layout.getBaseHeight(), baseHeight);
    }

    void expectEditorShowsTheTable (OpenPanel& panel, const PanelTable& table)
    {
        const auto& layout = panel.layout();
        auto& editor = panel.editor();
        // Size and counts are asserted first, which ends the function on failure, so the loops
        // below never index past the editor's controls.
        ASSERT_EQ (editor.getLocalBounds(), juce::Rectangle<int> (table.baseWidth, table.baseHeight));
        ASSERT_EQ (layout.getKnobCount(), table.knobCount);
        ASSERT_EQ (layout.getSwitchCount(), table.switchCount);
        ASSERT_EQ (layout.getHotspotCount(), table.hotspotCount);

        for (int i = 0; i < table.knobCount; ++i)
        {
            const auto& k = table.knobs[i];
            SCOPED_TRACE (k.name);
            // Compared at the base size just asserted; at any other scale the rectangles would not
            // match the table.
            EXPECT_EQ (editor.getKnob (i).getBounds(), juce::Rectangle<int> (k.x, k.y, k.w, k.h));
            EXPECT_EQ (layout.getKnobName (i), k.name);
            EXPECT_EQ (layout.getKnobSteps (i), k.steps);
            EXPECT_EQ (layout.isKnobStepped (i), k.stepped);
        }

        for (int j = 0; j < table.switchCount; ++j)
        {
            const auto& s = table.switches[j];
            SCOPED_TRACE (s.name);
            EXPECT_EQ (editor.getSwitch (j).getBounds(), juce::Rectangle<int> (s.x, s.y, s.w, s.h));
            EXPECT_EQ (layout.getSwitchName (j), s.name);
            EXPECT_EQ (layout.getSwitchSteps (j), s.positions);
        }

        for (int k = 0; k < table.hotspotCount; ++k)
        {
            const auto& h = table.hotspots[k];
            SCOPED_TRACE ("click area " + std::to_string (k));
            EXPECT_EQ (editor.getHotspot (k).getBounds(), juce::Rectangle<int> (h.x, h.y, h.w, h.h));
            // The layout's own rectangle is checked too, because the click helpers aim at it
            // rather than at the component.
            EXPECT_EQ (hotspotArea (layout, k), juce::Rectangle<int> (h.x, h.y, h.w, h.h));
            EXPECT_EQ (layout.getHotspotSwitch (k), h.switchIndex);
            EXPECT_EQ (layout.getHotspotAction (k), h.action);
        }
    }

    juce::Rectangle<int> hotspotArea (const PanelLayout& layout, int k)
    {
        return { layout.getHotspotX (k), layout.getHotspotY (k), layout.getHotspotW (k), layout.getHotspotH (k) };
    }

    // Every knob's minimum is expected to be 0; only the maximum, step and frame count vary.
    void expectKnobRange (const Knob& knob, int frames, double maximum, double interval)
    {
        EXPECT_EQ (knob.getFrameCount(), frames);
        EXPECT_EQ (knob.getMinimum(), 0.0);
        EXPECT_EQ (knob.getMaximum(), maximum);
        EXPECT_EQ (knob.getInterval(), interval);
    }

    //==============================================================================
    juce::MemoryBlock savedState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock bytes;
        processor.getStateInformation (bytes);
        return bytes;
    }

    std::string documentOf (juce::AudioProcessor& processor)
    {
        return asText (savedState (processor));
    }

    void loadState (juce::AudioProcessor& processor, const juce::MemoryBlock& state)
    {
        processor.setStateInformation (state.getData(), (int) state.getSize());
    }

    std::vector<std::pair<std::string, std::string>> savedElements (juce::AudioProcessor& processor)
    {
        const auto bytes = savedState (processor);
        std::vector<std::pair<std::string, std::string>> elements;
        // getXmlFromBinary returns null for bytes not in JUCE's binary XML form, and then the
        // result is empty. Children come in document order, each with all its nested text joined.
        if (auto root = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize()))
            for (auto* child : root->getChildIterator())
                elements.emplace_back (child->getTagName().toStdString(), child->getAllSubText().toStdString());
        return elements;
    }

    void expectBothFormsRead (const std::function<std::unique_ptr<PanelAudioProcessor>()>& make,
                              const std::vector<std::string>& names, const std::vector<std::string>& values,
                              bool writesDeclaration, const std::function<void (PanelState&)>& alsoExpect)
    {
        // Each form loads into a fresh processor, so nothing carries over between the two passes.
        // Whichever form is read, the document written back must be in the form the build writes:
        // read without a declaration, written with one when `writesDeclaration` is true.
        for (const bool declared : { true, false })
        {
            SCOPED_TRACE (declared ? "with declaration" : "without declaration");
            const auto processor = make();
            loadState (*processor, wrapDocument (documentText (names, values, declared)));

            // Expects the load to have raised the panel state's change flag.
            EXPECT_TRUE (processor->getPanelState()->consumeStateChanged());
            if (alsoExpect)
                alsoExpect (*processor->getPanelState());
            EXPECT_EQ (documentOf (*processor), asText (wrapDocument (documentText (names, values, writesDeclaration))));
        }
    }

    //==============================================================================
    PanelProduct withTable (const PanelProduct& base, const PanelTable& table)
    {
        // Every field but the table comes from `base`, in the aggregate's field order. The
        // strip-rule test uses this to put knobs of any step count on a real product.
        return { base.pluginName, table, base.knobStrips, base.background, base.strips,
                 base.updateObjects, base.updateRequest, base.layoutWritesSettings,
                 base.stateHasDeclaration };
    }

    juce::AudioProcessorEditor* ProbeProcessor::createEditor()
    {
        // The editor reads the processor's own layout and state, as a product's editor does; the
        // host owns the returned editor.
        return new PanelEditor (*this, getPanelLayout(), getPanelState());
    }

    //==============================================================================
    bool sizedTo (OpenPanel& panel, float scale, juce::Rectangle<int> size)
    {
        // Returns false if the editor never reaches `size`; for example 0.5 on an 800 x 146
        // photograph must give 1200 x 219.
        panel.state().setScale (scale);
        return pumpUntil ([&] { return panel.editor().getLocalBounds() == size; });
    }

    int pressAt (juce::Point<int> screen, int button, double holdSeconds)
    {
        const auto b = std::to_string (button);
        // Moves the pointer, presses `button`, holds it for `holdSeconds`, then releases it. The
        // result is xdotool's exit status, 0 on success.
        return Xdotool::run (pointerAt (screen) + " mousedown " + b + " sleep " + juce::String (holdSeconds).toStdString()
                             + " mouseup " + b);
    }

    void clickPanelAt (OpenPanel& panel, juce::Point<int> point)
    {
        // The window is raised first so the press lands on the editor and not on a window above
        // it.
        ASSERT_TRUE (panel.bringToFront());
        ASSERT_EQ (pressAt (panel.screenPoint (panel.editor(), point)), 0);
    }

    void expectPressOnRowSets (OpenPanel& panel, int row, int switchIndex, float expected, juce::Point<int> offset)
    {
        SCOPED_TRACE ("row " + std::to_string (row));
        // Aims at the row's centre plus `offset`. Both the state and the switch component must
        // then show `expected`, so the view has to follow the state.
        clickPanelAt (panel, hotspotArea (panel.layout(), row).getCentre() + offset);
        EXPECT_TRUE (pumpUntil ([&] { return panel.state().getSwitchValue (switchIndex) == expected; }))
            << "switch " << switchIndex << " holds " << panel.state().getSwitchValue (switchIndex);
        EXPECT_EQ (panel.editor().getSwitch (switchIndex).getValue(), (double) expected);
    }

    void DialogWatcher::timerCallback()
    {
        // Polled by timer. `closing` holds the alert already being dismissed, so one still showing
        // on the next tick is not recorded twice.
        auto* modal = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        if (modal == nullptr || ! modal->isShowing() || modal == closing.getComponent())
            return;
        closing = modal;
        seen.push_back (modal->getName());
        modal->exitModalState (0);
    }

    //==============================================================================
    const char* const updateAvailableReply = R"({"version":"1.0.4","update":true,"path":"/downloads/first"})";
    // The two answers differ in version, update flag and path, so a scenario can tell which
    // request a result or dialog came from.
    const char* const noUpdateReply = R"({"version":"1.0.3","update":false,"path":"/downloads/second"})";

    LoopbackHttpServer::Response reply (const char* body)
    {
        LoopbackHttpServer::Response r;
        r.body = body;
        return r;
    }

    void answerEveryRequestWith (LoopbackHttpServer& server, const char* body)
    {
        // The body pointer is kept by the responder, so it must outlive the server's use; the
        // literals here do. Every later request gets this body until the responder is replaced.
        server.respondWith ([body] (const auto&) { return reply (body); });
    }

    namespace
    {
        // Pumps until the editor's timer has taken the request and made its object.
        std::shared_ptr<CheckRecallUpdates> requestCheck (OpenPanel& panel)
        {
            // Remembering the current object lets the wait notice a new one even when an earlier
            // check left an object behind. If none appears the expectation fails and the old
            // object, or null, is returned; callers assert it is not null.
            const auto before = panel.editor().getUpdateCheck();
            panel.state().setUpdateRequested();
            EXPECT_TRUE (pumpUntil ([&] { return panel.editor().getUpdateCheck() != before; }));
            return panel.editor().getUpdateCheck();
        }
    }

    void checkNoUpdateObjectBeforeTheFirstRequest (OpenPanel& panel, LoopbackHttpServer& server,
                                                   const char* body, const juce::String& title)
    {
        DialogWatcher dialogs;
        // One idle tick must make no object, send no request and show nothing.
        ASSERT_TRUE (panel.waitForTick());
        EXPECT_EQ (panel.editor().getUpdateCheck(), nullptr);
        EXPECT_FALSE (panel.editor().isUpdateCheckRunning());
        EXPECT_TRUE (dialogs.titles().empty()) << "no object, nothing to show";
        EXPECT_TRUE (server.requests().empty());

        // The responder is set only after the server was checked to have received nothing.
        answerEveryRequestWith (server, body);
        const auto first = requestCheck (panel);
        ASSERT_NE (first, nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return dialogs.titles().size() == 1; }));

        // A later check starts from pending on an object of its own and shows its own answer.
        const auto second = requestCheck (panel);
        // The second check has an object of its own, and with the same body both dialogs carry
        // `title`.
        EXPECT_NE (second, first);
        ASSERT_TRUE (pumpUntil ([&] { return dialogs.titles().size() == 2; }));
        EXPECT_EQ (dialogs.titles(), (std::vector<juce::String> { title, title }));
        EXPECT_EQ (server.requests().size(), 2u);
    }

    void checkTwoRunningChecksShowOnlyTheSecondAnswer (OpenPanel& panel, LoopbackHttpServer& server)
    {
        // The first request is answered only after the second has arrived, so both
        // checks run at once; the first one's answer would offer an update.
        std::mutex lock;
        std::condition_variable arrived;
        int arrivals = 0;
        server.respondWith ([&] (const auto&)
        {
            // Runs on the server's thread. The first arrival blocks, for at most 20 seconds, until
            // the second arrival's notify_all wakes it, so the first answer leaves after the
            // second check has started.
            std::unique_lock<std::mutex> guard (lock);
            const int number = ++arrivals;
            arrived.notify_all();
            if (number == 1)
            {
                arrived.wait_for (guard, std::chrono::seconds (20), [&] { return arrivals >= 2; });
                return reply (updateAvailableReply);
            }
            return reply (noUpdateReply);
        });

        DialogWatcher dialogs;
        const auto first = requestCheck (panel);
        ASSERT_NE (first, nullptr);
        // Waiting for the first arrival before the second request keeps the arrival order equal to
        // the request order.
        ASSERT_TRUE (pumpUntil ([&] { std::lock_guard<std::mutex> g (lock); return arrivals == 1; }));
        EXPECT_TRUE (first->isWorkerRunning());

        const auto second = requestCheck (panel);
        EXPECT_NE (second, first);
        EXPECT_TRUE (first->isWorkerRunning());   // a second worker, not a dropped request

        ASSERT_TRUE (pumpUntil ([&] { return ! first->isWorkerRunning() && ! second->isWorkerRunning(); }));
        // The old object still receives its result, but only the second check's dialog may appear.
        EXPECT_EQ (first->getResult(), CheckRecallUpdates::updateAvailable) << "answered into the old object";
        EXPECT_EQ (second->getResult(), CheckRecallUpdates::noUpdate);

        // Ticks enough to show anything still due.
        pumpFor (3 * PanelEditor::tickMilliseconds);
        EXPECT_EQ (dialogs.titles(), (std::vector<juce::String> { "No update available" }));
        EXPECT_FALSE (panel.editor().isUpdateCheckRunning());

        // Replacing the responder drops the lambda that refers to `lock`, `arrived` and
        // `arrivals`, which end when this function returns.
        answerEveryRequestWith (server, noUpdateReply);   // the locals go
    }

    void checkASilentCheckWaitsAndANewRequestStartsAtOnce (OpenPanel& panel, LoopbackHttpServer& server)
    {
        // Atomic because the responder increments it on the server's thread without a lock.
        std::atomic<int> arrivals { 0 };
        server.respondWith ([&] (const auto&)
        {
            auto r = reply (noUpdateReply);
            // Only the first request is never answered, so its worker stays pending.
            r.neverAnswer = ++arrivals == 1;
            return r;
        });

        DialogWatcher dialogs;
        const auto silent = requestCheck (panel);
        ASSERT_NE (silent, nullptr);
        ASSERT_TRUE (server.waitForRequests (1));
        // After three ticks a check that is still waiting has shown nothing and is reported as
        // running.
        pumpFor (3 * PanelEditor::tickMilliseconds);
        EXPECT_TRUE (panel.editor().isUpdateCheckRunning());
        EXPECT_EQ (silent->getResult(), CheckRecallUpdates::checkPending);
        EXPECT_TRUE (dialogs.titles().empty());

        // A new request starts at once beside the silent check and its answer is shown while the
        // silent worker keeps waiting.
        const auto fresh = requestCheck (panel);
        EXPECT_NE (fresh, silent);
        EXPECT_TRUE (silent->isWorkerRunning());
        ASSERT_TRUE (pumpUntil ([&] { return dialogs.titles().size() == 1; }));
        EXPECT_EQ (dialogs.titles().front(), "No update available");
        EXPECT_TRUE (silent->isWorkerRunning());   // still waiting on its silent server

        answerEveryRequestWith (server, noUpdateReply);   // the locals go
    }
}
