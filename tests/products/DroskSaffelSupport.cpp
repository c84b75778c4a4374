/*
 * Builds and reads the state documents the Drosk and Saffel tests compare, sends presses through
 * the X server, and runs the shared update-check scenarios against a loopback server. A document
 * is built in two steps: documentText writes the elements on one line under Root, and wrapDocument
 * adds a header and a trailing zero byte. asText and documentOf turn blocks back into strings so
 * that whole documents can be compared. Each scenario sets a responder on the server, asks for a
 * check through the panel state, and pumps until the editor holds a new update object. It then
 * reads the titles a DialogWatcher collected. Scenarios whose responder captures locals replace it
 * before returning.
 */
#include "DroskSaffelSupport.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

// The update flag decides the check's result. The two paths differ, so a test can tell which reply
// a download path came from.
const char* const updateAvailableReply = R"({"version":"1.0.4","update":true,"path":"/downloads/first"})";
const char* const noUpdateReply = R"({"version":"1.0.3","update":false,"path":"/downloads/second"})";

// Runs every 20 ms on the message thread. Only an AlertWindow that is currently modal and showing
// is recorded, and it is closed with result 0.
void DialogWatcher::timerCallback()
{
    if (auto* modal = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()))
    {
        if (modal->isShowing())
        {
            seen.push_back (modal->getName());
            modal->exitModalState (0);
        }
    }
}

void clickPanelAt (OpenPanel& panel, juce::Point<int> point)
{
    // Raising the window first makes the press land on this panel and not on whatever lies over
    // it.
    ASSERT_TRUE (panel.bringToFront());
    const auto screen = panel.screenPoint (panel.editor(), point);
    // Xdotool returns 0 when the click was sent.
    ASSERT_EQ (Xdotool::run (pointerAt (screen) + " click 1"), 0);
}

std::string documentText (const std::vector<std::string>& names, const std::vector<std::string>& values,
                          bool withDeclaration)
{
    // The declaration is followed by a space. Example: names {"A"}, values {"1"}, no declaration
    // gives "<Root><A>1</A></Root>". values needs at least names.size() entries.
    std::string text = withDeclaration ? R"(<?xml version="1.0" encoding="UTF-8"?> )" : "";
    text += "<Root>";
    for (size_t i = 0; i < names.size(); ++i)
        text += "<" + names[i] + ">" + values[i] + "</" + names[i] + ">";
    return text + "</Root>";
}

juce::MemoryBlock wrapDocument (const std::string& text)
{
    // writeInt is little-endian, so the layout is 4 bytes of header word, 4 bytes of length, the
    // text, then a zero. The text starts at offset 8, and the length leaves out the zero:
    // "<Root></Root>" gives 4 + 4 + 13 + 1 = 22 bytes.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

std::string asText (const juce::MemoryBlock& block)
{
    // Every byte is kept, header and trailing zero included, so a comparison covers the whole
    // block.
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

std::string documentOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return asText (block);
}

std::vector<std::string> elementNames (const PanelLayout& layout)
{
    std::vector<std::string> names;
    for (int i = 0; i < layout.getKnobCount(); ++i)
        names.push_back (layout.getKnobName (i));
    for (int j = 0; j < layout.getSwitchCount(); ++j)
        names.push_back (layout.getSwitchName (j));
    return names;
}

namespace
{
    LoopbackHttpServer::Response reply (const char* body)
    {
        LoopbackHttpServer::Response r;
        r.body = body;
        return r;
    }

    // Pumps until the editor's timer has taken the request and made its object.
    std::shared_ptr<CheckRecallUpdates> requestCheck (OpenPanel& panel)
    {
        // Each request makes a new object, so a change of pointer shows the editor's timer has
        // taken the request. After a timeout the failure is recorded and the current object is
        // returned anyway.
        const auto before = panel.editor().getUpdateCheck();
        panel.state().setUpdateRequested();
        EXPECT_TRUE (pumpUntil ([&] { return panel.editor().getUpdateCheck() != before; }));
        return panel.editor().getUpdateCheck();
    }
}

void checkNoUpdateObjectBeforeTheFirstRequest (OpenPanel& panel, LoopbackHttpServer& server)
{
    DialogWatcher dialogs;
    // Waiting for a tick shows the null object is not only a check made before the editor's first
    // tick.
    ASSERT_TRUE (panel.waitForTick());
    EXPECT_EQ (panel.editor().getUpdateCheck(), nullptr);
    EXPECT_FALSE (panel.editor().isUpdateCheckRunning());
    EXPECT_TRUE (server.requests().empty());

    server.respondWith ([] (const auto&) { return reply (noUpdateReply); });
    const auto first = requestCheck (panel);
    ASSERT_NE (first, nullptr);
    // The first answer must be shown before the second request, so the two dialogs come in order.
    ASSERT_TRUE (pumpUntil ([&] { return dialogs.titles().size() == 1; }));

    // A later check starts from pending on an object of its own and shows its own answer.
    const auto second = requestCheck (panel);
    EXPECT_NE (second, first);
    ASSERT_TRUE (pumpUntil ([&] { return dialogs.titles().size() == 2; }));
    EXPECT_EQ (dialogs.titles(), (std::vector<juce::String> { "No update available", "No update available" }));
    EXPECT_EQ (server.requests().size(), 2u);
}

void checkTwoRunningChecksShowOnlyTheSecondAnswer (OpenPanel& panel, LoopbackHttpServer& server)
{
    // The first request is answered only after the second has arrived, so both
    // checks run at once; the first one's answer would offer an update.
    std::mutex lock;
    std::condition_variable arrived;
    int arrivals = 0;
    // The responder runs on the server's thread. The first arrival waits up to 20 s for the
    // second, then answers with an update; the second gets no update.
    server.respondWith ([&] (const auto&)
    {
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
    // The second request is made only after the first has reached the server, so arrival numbers
    // match request order.
    ASSERT_TRUE (pumpUntil ([&] { std::lock_guard<std::mutex> g (lock); return arrivals == 1; }));
    EXPECT_TRUE (first->isWorkerRunning());

    const auto second = requestCheck (panel);
    EXPECT_NE (second, first);
    EXPECT_TRUE (first->isWorkerRunning());   // a second worker, not a dropped request

    ASSERT_TRUE (pumpUntil ([&] { return ! first->isWorkerRunning() && ! second->isWorkerRunning(); }));
    EXPECT_EQ (first->getResult(), CheckRecallUpdates::updateAvailable);
    EXPECT_EQ (second->getResult(), CheckRecallUpdates::noUpdate);

    // Ticks enough to show anything still due.
    pumpFor (3 * PanelEditor::tickMilliseconds);
    EXPECT_EQ (dialogs.titles(), (std::vector<juce::String> { "No update available" }));
    EXPECT_FALSE (panel.editor().isUpdateCheckRunning());

    // The responder captures lock, arrived and arrivals by reference, so it is replaced before
    // they go out of scope.
    server.respondWith ([] (const auto&) { return reply (noUpdateReply); });   // the locals go
}

void checkASilentCheckWaitsAndANewRequestStartsAtOnce (OpenPanel& panel, LoopbackHttpServer& server)
{
    std::atomic<int> arrivals { 0 };
    server.respondWith ([&] (const auto&)
    {
        LoopbackHttpServer::Response r;
        // Only the first arrival is left unanswered; every later request gets the no-update body.
        r.neverAnswer = ++arrivals == 1;
        r.body = noUpdateReply;
        return r;
    });

    DialogWatcher dialogs;
    const auto silent = requestCheck (panel);
    ASSERT_TRUE (server.waitForRequests (1));
    // Three ticks with nothing shown prove the editor still waits on the silent check rather than
    // failing it.
    pumpFor (3 * PanelEditor::tickMilliseconds);
    EXPECT_TRUE (panel.editor().isUpdateCheckRunning());
    EXPECT_EQ (silent->getResult(), CheckRecallUpdates::checkPending);
    EXPECT_TRUE (dialogs.titles().empty());

    const auto fresh = requestCheck (panel);
    EXPECT_NE (fresh, silent);
    EXPECT_TRUE (silent->isWorkerRunning());
    ASSERT_TRUE (pumpUntil ([&] { return dialogs.titles().size() == 1; }));
    EXPECT_EQ (dialogs.titles().front(), "No update available");
    EXPECT_TRUE (silent->isWorkerRunning());   // still waiting on its silent server

    server.respondWith ([] (const auto&) { return reply (noUpdateReply); });   // the locals go
}
