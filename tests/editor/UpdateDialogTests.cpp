// The update check as the editor runs it, against a real HTTP server on 127.0.0.1:
// the dialogs it shows, answered with the real mouse, and the page it opens
// (observed through the browser seam).
#include "OpenPanel.h"
#include "SettingsHome.h"
#include "Waits.h"
#include "Xdotool.h"
#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace
{
    using Server = LoopbackHttpServer;

    // The three replies the tests reuse: an update offer, a no-update answer and an error body. In
    // the update offer, the path is the page that OK is expected to open, appended to
    // server.root().
    const char* const updateReply = R"({"version":"1.0.4","update":true,"path":"/downloads/velmora"})";
    const char* const noUpdateReply = R"({"version":"1.0.3","update":false,"path":"/downloads/velmora"})";
    const char* const unavailableReply = R"({"error":404})";

    // One dialog button as the driver saw it, including whether Return and Escape are registered
    // shortcuts for it. Equality compares all three fields, so whole button vectors can be checked
    // with EXPECT_EQ.
    struct Button
    {
        juce::String text;
        bool onReturn, onEscape;
        bool operator== (const Button& o) const { return text == o.text && onReturn == o.onReturn && onEscape == o.onEscape; }
    };

    // gtest finds this by argument-dependent lookup and uses it to print a Button in failure
    // messages, e.g. "Cancel [Escape]".
    void PrintTo (const Button& b, std::ostream* os)
    {
        *os << b.text << (b.onReturn ? " [Return]" : "") << (b.onEscape ? " [Escape]" : "");
    }

    // A snapshot taken once, when a dialog is first seen. The title is the window's name and label
    // is the text of its last Label child. Buttons are its text buttons in child order.
    // ownLookAndFeelV3 records whether its look-and-feel's dynamic type is exactly LookAndFeel_V3.
    struct Dialog
    {
        juce::String title, label;
        std::vector<Button> buttons;
        bool ownLookAndFeelV3;
    };

    // Runs while a dialog's modal loop runs: notes every update dialog it sees and
    // answers it by clicking a button with the real mouse. A click that does not
    // close the dialog is tried again; after three tries the dialog is closed
    // without an answer and the driver says it gave up, so a lost event fails the
    // test instead of hanging it.
    class DialogDriver : private juce::Timer
    {
    public:
        // beforeAnswering runs once per dialog, after the snapshot and before the first click. The
        // 20 ms timer polls the modal component on the message thread.
        explicit DialogDriver (juce::String buttonToClick, std::function<void()> beforeAnswering = {})
            : answerText (std::move (buttonToClick)), beforeAnswer (std::move (beforeAnswering))
        {
            startTimer (20);
        }
        // The timer is stopped before the members go, so no callback runs on a driver being
        // destroyed.
        ~DialogDriver() override { stopTimer(); }

        const std::vector<Dialog>& dialogs() const noexcept { return seen; }
        // current is a SafePointer, so it turns null by itself once the dialog is deleted, and
        // isAnswering then reports false.
        bool isAnswering() const noexcept { return current != nullptr; }
        bool gaveUp() const noexcept { return gaveUpOnDialog; }
        // Set only when a beforeAnswering callback was given; otherwise it stays false.
        bool stayedOpenAfterEditorClosed() const noexcept { return stayedOpen; }

    private:
        // Works in two phases. With no current dialog it looks for a newly shown AlertWindow,
        // records it and clicks. With a current dialog it waits for that dialog to stop being
        // modal, or clicks again.
        void timerCallback() override
        {
            auto* modal = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            const auto now = juce::Time::getMillisecondCounter();

            if (current != nullptr)
            {
                // The dialog is gone, or another component has become modal, so it counts as
                // answered and the finished click is dropped.
                if (modal != current.getComponent())
                {
                    current = nullptr;   // answered and gone
                    click.reset();
                    return;
                }

                // While xdotool is still running, a dialog that stays open proves nothing.
                if (! click->isDone())
                    return;
                // clickDoneAt marks when the click process finished. If the dialog is still modal
                // 2000 ms later, the click is sent again.
                if (clickDoneAt == 0)
                    clickDoneAt = now;
                if (now > clickDoneAt + 2000)
                    clickButton (*modal);
                return;
            }

            // The dynamic_cast leaves modal null for any modal component that is not an
            // AlertWindow, so such components are ignored.
            if (modal == nullptr || ! modal->isShowing())
                return;

            current = modal;
            tries = 0;
            Dialog d;
            d.title = modal->getName();
            // typeid of the reference gives its dynamic type, so a subclass of LookAndFeel_V3 does
            // not count as a match.
            d.ownLookAndFeelV3 = typeid (modal->getLookAndFeel()) == typeid (juce::LookAndFeel_V3);
            for (auto* child : modal->getChildren())
            {
                // When there are several labels, the last one's text is kept.
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    d.label = label->getText();
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    d.buttons.push_back ({ button->getButtonText(),
                                           button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)),
                                           button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)) });
            }
            seen.push_back (d);

            if (beforeAnswer)
            {
                beforeAnswer();
                stayedOpen = juce::Component::getCurrentlyModalComponent() == modal && modal->isShowing();
            }

            // tries was reset above, so every new dialog gets three click attempts.
            clickButton (*modal);
        }

        // Drops any earlier click and picks the button whose text equals answerText; if several
        // match, the last one wins. It then starts xdotool to move the pointer to that button's
        // screen centre, wait 0.1 s and press mouse button 1.
        void clickButton (juce::AlertWindow& modal)
        {
            click.reset();
            clickDoneAt = 0;

            juce::TextButton* button = nullptr;
            for (auto* child : modal.getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == answerText)
                    button = b;

            // tries counts calls to this method: the first click makes it 1, so the fourth call
            // gives up. A missing button gives up at once. exitModalState(0) closes the dialog, so
            // the wait ends and gaveUp fails the test instead.
            if (button == nullptr || ++tries > 3)
            {
                gaveUpOnDialog = true;
                modal.exitModalState (0);
                return;
            }

            click = std::make_unique<Xdotool> (pointerAt (button->getScreenBounds().getCentre()) + " sleep 0.1 click 1");
        }

        const juce::String answerText;
        std::function<void()> beforeAnswer;
        std::vector<Dialog> seen;
        // Null means the driver is idle and looking for a new dialog.
        juce::Component::SafePointer<juce::Component> current;
        std::unique_ptr<Xdotool> click;
        juce::uint32 clickDoneAt = 0;
        int tries = 0;
        bool gaveUpOnDialog = false, stayedOpen = false;
    };

    class UpdateDialogs : public ::testing::Test
    {
    protected:
        // Points the editor at the loopback server and swaps the browser launch for a recorder, so
        // no real browser opens. The destructor restores both before the members, including
        // server, are destroyed.
        UpdateDialogs()
        {
            setSiteRoot (server.root());
            setBrowserLauncherForTesting ([this] (const std::string& address)
            {
                // opened is shared with openedPages, which reads it under the same lock.
                std::lock_guard<std::mutex> guard (lock);
                opened.push_back (address);
            });
        }

        ~UpdateDialogs() override
        {
            setBrowserLauncherForTesting ({});
            setSiteRoot ({});
        }

        void replyWith (std::string body, int status = 200)
        {
            // body is captured by value, so the handler keeps its own copy for every request it
            // answers. status defaults to 200.
            server.respondWith ([body, status] (const Server::Request&)
            {
                Server::Response r;
                r.status = status;
                r.body = body;
                return r;
            });
        }

        std::vector<std::string> openedPages()
        {
            std::lock_guard<std::mutex> guard (lock);
            // Returns a copy made under the lock, so the caller compares a vector that cannot
            // change underneath it.
            return opened;
        }

        // The menu's "Search for Update", then ticks until the answer's dialog has
        // come and gone.
        void searchAndAnswer (OpenPanel& panel, const DialogDriver& driver, size_t dialogsBefore)
        {
            // Waits until a dialog beyond the first dialogsBefore has been recorded and the driver
            // has finished answering it.
            panel.state().setUpdateRequested();
            // ASSERT_TRUE in a void helper returns only from the helper, so after a failure the
            // calling test carries on.
            ASSERT_TRUE (pumpUntil ([&] { return driver.dialogs().size() > dialogsBefore && ! driver.isAnswering(); }));
        }

        SettingsHome home;
        Server server;
        std::mutex lock;
        std::vector<std::string> opened;
    };

    struct DialogCase
    {
        const char* reply;
        int status;
        const char* press;
        Dialog expected;
        // nullptr means no page may open; "" means the page is server.root() itself.
        const char* pageOpened;   // the path after the site root, or none
    };

    // OK answers Return and Cancel answers Escape; a lone OK has only Return.
    const std::vector<Button> okAndCancel { { "OK", true, false }, { "Cancel", false, true } };
    const std::vector<Button> okOnly { { "OK", true, false } };

    // The label text here is only the message; the test expects the title and ". " in front of it.
    const Dialog updateDialog { "Plug-in update available", "Do you want to download the latest version of the plug-in?", okAndCancel, true };
    const Dialog noUpdateDialog { "No update available", "Sorry, no updates are available.", okOnly, true };
    const Dialog unavailableDialog { "Server is unavailable", "Please check your internet connection.", okOnly, true };

    // Each row gives the reply body, HTTP status, button to press, expected dialog and expected
    // page. Rows with "v" in place of "version" still get their dialog. A missing, empty or null
    // path makes no difference to a no-update reply. A 404 status and an error body both give the
    // unavailable dialog.
    const DialogCase dialogCases[] = {
        { updateReply, 200, "OK", updateDialog, "/downloads/velmora" },
        { updateReply, 200, "Cancel", updateDialog, nullptr },
        { R"({"v":"1","update":true,"path":"/d/v"})", 200, "OK", updateDialog, "/d/v" },
        // An update without a path: the page is the site root itself.
        { R"({"v":"1","update":true,"path":""})", 200, "OK", updateDialog, "" },
        { noUpdateReply, 200, "OK", noUpdateDialog, nullptr },
        { R"({"v":"1","update":false,"path":"/d/v"})", 200, "OK", noUpdateDialog, nullptr },
        // "No update" needs no path to be heard.
        { R"({"v":"1","update":false})", 200, "OK", noUpdateDialog, nullptr },
        { R"({"v":"1","update":false,"path":""})", 200, "OK", noUpdateDialog, nullptr },
        { R"({"v":"1","update":false,"path":null})", 200, "OK", noUpdateDialog, nullptr },
        { unavailableReply, 200, "OK", unavailableDialog, nullptr },
        { "404 Not Found", 404, "OK", unavailableDialog, nullptr },
    };
}

// Each case gets a fresh panel and driver, and opened is cleared. server.requests() keeps growing
// across cases, so only the last request is checked.
TEST_F (UpdateDialogs, EachResultShowsItsDialogAndOnlyOkOnAnUpdateOpensThePage)
{
    for (const auto& c : dialogCases)
    {
        SCOPED_TRACE (juce::String (c.reply) + ": " + c.expected.title + ", " + c.press);
        opened.clear();
        replyWith (c.reply, c.status);

        OpenPanel panel;
        DialogDriver driver (c.press);
        searchAndAnswer (panel, driver, 0);

        ASSERT_EQ (driver.dialogs().size(), 1u);
        EXPECT_FALSE (driver.gaveUp());
        const auto& shown = driver.dialogs().front();
        EXPECT_EQ (shown.title, c.expected.title);
        // The message is the label's text after the title (JUCE's accessible label).
        EXPECT_EQ (shown.label, c.expected.title + ". " + c.expected.label);
        EXPECT_EQ (shown.buttons, c.expected.buttons);
        EXPECT_TRUE (shown.ownLookAndFeelV3);

        // For example, the first row expects exactly server.root() + "/downloads/velmora", and the
        // Cancel row expects no page.
        EXPECT_EQ (openedPages(), c.pageOpened != nullptr ? std::vector<std::string> { server.root() + c.pageOpened }
                                                          : std::vector<std::string>());
        EXPECT_FALSE (panel.editor().isUpdateCheckRunning());

        const auto requests = server.requests();
        ASSERT_FALSE (requests.empty());
        EXPECT_EQ (requests.back().method, "GET");
        EXPECT_EQ (requests.back().path, "/Plugin/Windows/52730418/1_4_9");
    }
}

// The handler holds the server's reply for up to 20 s or until release. This keeps the first check
// in flight while a second request is made.
TEST_F (UpdateDialogs, TwoRequestsWhileACheckRunsStartOneWorkerAndShowOneDialog)
{
    std::atomic<bool> release { false };
    std::atomic<int> arrived { 0 };
    server.respondWith ([&] (const Server::Request&)
    {
        ++arrived;
        for (int waited = 0; ! release && waited < 20000; waited += 10)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        Server::Response r;
        r.body = noUpdateReply;
        return r;
    });

    OpenPanel panel;
    DialogDriver driver ("OK");
    panel.state().setUpdateRequested();
    // arrived == 1 means the first request has reached the server and is now held in the handler.
    ASSERT_TRUE (pumpUntil ([&] { return arrived == 1; }));   // and held there
    ASSERT_TRUE (panel.editor().getUpdateCheck()->isWorkerRunning());

    panel.state().setUpdateRequested();
    // One tick lets the editor see the second request while the worker is busy.
    ASSERT_TRUE (panel.waitForTick());   // the second request is taken and dropped
    release = true;

    ASSERT_TRUE (pumpUntil ([&] { return driver.dialogs().size() == 1 && ! driver.isAnswering(); }));
    ASSERT_TRUE (pumpUntil ([&] { return ! panel.editor().getUpdateCheck()->isWorkerRunning(); }));
    // Two more ticks after the worker ends give any late second check a chance to start; arrived
    // staying 1 shows none did.
    ASSERT_TRUE (panel.waitForTick());
    ASSERT_TRUE (panel.waitForTick());

    EXPECT_EQ (arrived, 1);
    EXPECT_EQ (driver.dialogs().size(), 1u);
    EXPECT_FALSE (driver.gaveUp());
    EXPECT_EQ (driver.dialogs().front().title, "No update available");
}

// Runs two checks in turn on one panel, each answered with OK. The first reply is unavailable and
// the second offers an update.
TEST_F (UpdateDialogs, ASecondCheckShowsItsOwnAnswer)
{
    OpenPanel panel;
    const auto* updateObject = panel.editor().getUpdateCheck().get();
    DialogDriver driver ("OK");

    replyWith (unavailableReply);
    searchAndAnswer (panel, driver, 0);
    replyWith (updateReply);
    // dialogsBefore is 1, so this waits for the second dialog, not the first.
    searchAndAnswer (panel, driver, 1);
    ASSERT_TRUE (panel.waitForTick());
    ASSERT_TRUE (panel.waitForTick());

    // Velmora asks again on the same object.
    EXPECT_EQ (panel.editor().getUpdateCheck().get(), updateObject);
    ASSERT_EQ (driver.dialogs().size(), 2u);
    EXPECT_FALSE (driver.gaveUp());
    EXPECT_EQ (driver.dialogs()[0].title, "Server is unavailable");
    EXPECT_EQ (driver.dialogs()[1].title, "Plug-in update available");
    // One request per check.
    EXPECT_EQ (server.requests().size(), 2u);
    EXPECT_EQ (openedPages(), std::vector<std::string> { server.root() + "/downloads/velmora" });
}

TEST_F (UpdateDialogs, ClosingTheEditorUnderTheDialogStillOpensThePageAfterOk)
{
    replyWith (updateReply);
    home.settingsFile ("Velmora").deleteFile();

    OpenPanel panel;
    // Closes the editor while the dialog is up; the dialog must stay modal, and OK must still open
    // the page.
    DialogDriver driver ("OK", [&] { panel.closeEditor(); });
    panel.state().setUpdateRequested();
    ASSERT_TRUE (pumpUntil ([&] { return driver.dialogs().size() == 1 && ! driver.isAnswering(); }));

    EXPECT_FALSE (panel.isOpen());
    EXPECT_FALSE (driver.gaveUp());
    EXPECT_TRUE (driver.stayedOpenAfterEditorClosed());
    EXPECT_EQ (openedPages(), std::vector<std::string> { server.root() + "/downloads/velmora" });

    // A new editor of the same instance works as before.
    home.settingsFile ("Velmora").deleteFile();
    panel.openEditor();
    // After reopening, a state change must still reach the new editor within one tick, and no
    // further dialog may appear.
    panel.state().setScale (0.25f);
    ASSERT_TRUE (panel.waitForTick());
    EXPECT_EQ (panel.editor().getWidth(), 1000);
    EXPECT_EQ (driver.dialogs().size(), 1u);
}

// Three failures, each of which must show no dialog, leave no modal component and keep the check
// pending.
TEST_F (UpdateDialogs, NoAnswerShowsNothing)
{
    enum class Answer { silent, refusing, offSite };
    struct Case { const char* name; Answer kind; };
    const Case cases[] = { { "accepts and never answers", Answer::silent },
                           { "refuses the connection", Answer::refusing },
                           { "an update whose page lies on another host", Answer::offSite } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        if (c.kind == Answer::offSite)
            replyWith (R"({"v":"1","update":true,"path":"@evil.example/x"})");
        else
            server.respondWith ([] (const Server::Request&)
            {
                Server::Response r;
                // The server takes the request but never replies.
                r.neverAnswer = true;
                return r;
            });
        // The fixture's destructor later resets the site root, so changing it per case here does
        // not leak into other tests.
        setSiteRoot (c.kind == Answer::refusing ? Server::refusedRoot() : server.root());
        const auto requestsBefore = server.requests().size();

        OpenPanel panel;
        DialogDriver driver ("OK");
        panel.state().setUpdateRequested();
        ASSERT_TRUE (panel.waitForTick());
        ASSERT_TRUE (panel.editor().isUpdateCheckRunning());

        // In the silent case the worker keeps waiting, so the test waits for the request to land.
        // In the other cases the worker ends on its own.
        if (c.kind == Answer::silent)
            ASSERT_TRUE (pumpUntil ([&] { return server.requests().size() > requestsBefore; }));
        else
            ASSERT_TRUE (pumpUntil ([&] { return ! panel.editor().getUpdateCheck()->isWorkerRunning(); }));

        // Three ticks give a late dialog or page a chance to appear before the checks below.
        for (int n = 0; n < 3; ++n)
            ASSERT_TRUE (panel.waitForTick());

        EXPECT_TRUE (driver.dialogs().empty());
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        // No result was delivered, so the check still counts as running.
        EXPECT_TRUE (panel.editor().isUpdateCheckRunning());   // the result is still pending
        EXPECT_TRUE (openedPages().empty());
    }
}
