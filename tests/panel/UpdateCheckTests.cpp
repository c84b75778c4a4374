// The update check against a real HTTP server on 127.0.0.1.
#include "LoopbackHttpServer.h"
#include "Utf16Bytes.h"

#include <panel/CheckRecallUpdates.h>
#include <panel/OutsideText.h>
#include <platform/WorkerThreads.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
    using Server = LoopbackHttpServer;

    // The request path the check appends to the site root; it is compared byte for byte below.
    const char* const checkPath = "/Plugin/Windows/52730418/1_4_9";

    // Status defaults to 200, so most cases give only a body.
    Server::Response reply (std::string body, int status = 200)
    {
        Server::Response r;
        r.status = status;
        r.body = std::move (body);
        return r;
    }

    // Points the check at the test's server for the test's duration.
    struct SiteRootFor
    {
        // Restoring the empty root in the destructor means a failed assertion still leaves later
        // tests with the default root.
        explicit SiteRootFor (const std::string& root) { setSiteRoot (root); }
        ~SiteRootFor() { setSiteRoot ({}); }
    };

    struct ReplyCase
    {
        const char* name;
        std::string body;
        int status;
        int result;             // what the check leaves
        const char* path;       // downloadPath afterwards (it starts as "/before")
    };

    void PrintTo (const ReplyCase& c, std::ostream* os) { *os << c.name; }

    // Short names for the result codes. pending also means no usable reply, which is why
    // interpretReply's return is compared with result != pending.
    constexpr int pending = CheckRecallUpdates::checkPending;
    constexpr int update = CheckRecallUpdates::updateAvailable;
    constexpr int none = CheckRecallUpdates::noUpdate;
    constexpr int unavailable = CheckRecallUpdates::serverUnavailable;

    // A 404 anywhere in the body gives unavailable and keeps the old path. No colon, an empty body
    // or a trailing colon leaves the result pending. When update is false, any path that was cut
    // out is stored. When update is true, a path that does not start with / or that holds a blank,
    // tab, control byte or DEL leaves it pending. An empty path is allowed. The HTTP status is
    // never consulted.
    const ReplyCase replyCases[] = {
        { "TrueWithPath", R"({"version":"1.0.4","update":true,"path":"/downloads/velmora"})", 200, update, "/downloads/velmora" },
        { "FalseStillTakesPath", R"({"version":"1.0.3","update":false,"path":"/downloads/velmora"})", 200, none, "/downloads/velmora" },
        { "FourOhFourInPath", R"({"version":"1.0.4","update":true,"path":"/downloads/404.html"})", 200, unavailable, "/before" },
        { "FourOhFourInKey", R"({"v404":"1","update":true,"path":"/d"})", 200, unavailable, "/before" },
        { "FourOhFourAlone", "404", 200, unavailable, "/before" },
        { "NotFoundPage", "404 Not Found", 404, unavailable, "/before" },
        { "FalseThenTrueLater", R"({"version":"1","update":false,"true_path":"/d/true"})", 200, none, "/d/true" },
        { "QuotedTextAfterThirdField", R"({"v":"1","update":true,"path":"/d/v","note":"x"})", 200, update, R"(/d/v","note":"x)" },
        { "NoComma", R"("path":"/d/v")", 200, none, "/d/v" },
        { "NoCommaWithTrue", R"("update":"/d/true")", 200, update, "/d/true" },
        { "NoColon", R"({"v"-"1","update"-true,"path"-"/d/v"})", 200, pending, "/before" },
        { "Empty", "", 200, pending, "/before" },
        { "ColonLastInThirdField", R"({"v":"1","update":true,"path":)", 200, pending, "/before" },
        // "No update" opens nothing: whatever its third field holds, the user hears
        // that there is none (the path cut out is kept, never opened).
        { "NoThirdField", R"({"v":"1","update":false})", 200, none, "alse}" },
        { "FalseWithEmptyPath", R"({"v":"1","update":false,"path":""})", 200, none, "" },
        { "FalseWithNullPath", R"({"v":"1","update":false,"path":null})", 200, none, "ull}" },
        { "FalseWithPathToAnotherHost", R"({"v":"1","update":false,"path":"@evil.example/x"})", 200, none, "@evil.example/x" },
        { "FalseWithPathWithSpace", R"({"v":"1","update":false,"path":"/d v"})", 200, none, "/d v" },
        // An update's page must stay on the maker's site.
        { "PathToAnotherHostWithDot", R"({"v":"1","update":true,"path":".evil.example/x"})", 200, pending, "/before" },
        { "PathToAnotherHostWithAt", R"({"v":"1","update":true,"path":"@evil.example/x"})", 200, pending, "/before" },
        { "PathWithSpace", R"({"v":"1","update":true,"path":"/d v"})", 200, pending, "/before" },
        { "PathWithTab", "{\"v\":\"1\",\"update\":true,\"path\":\"/d\tv\"}", 200, pending, "/before" },
        { "PathWithControlCharacter", "{\"v\":\"1\",\"update\":true,\"path\":\"/d\x01v\"}", 200, pending, "/before" },
        { "PathWithDelete", "{\"v\":\"1\",\"update\":true,\"path\":\"/d\x7fv\"}", 200, pending, "/before" },
        { "EmptyPathIsTheSiteRoot", R"({"v":"1","update":true,"path":""})", 200, update, "" },
        { "TrueWithoutThirdFieldCutsNoSafePath", R"({"v":"1","update":true})", 200, pending, "/before" },
        { "ErrorStatusValidBody", R"({"v":"1","update":true,"path":"/d/v"})", 500, update, "/d/v" },
        { "NotFoundStatusValidBody", R"({"v":"1","update":false,"path":"/d/v"})", 404, none, "/d/v" },
        { "ReadUpToTheFirstNul", std::string (R"({"v":"1","update":true,"path":"/d/v"})") + '\0' + "404", 200, update, "/d/v" },
    };

    // One parameterised suite, run both through a live server and directly through interpretReply.
    class Replies : public ::testing::TestWithParam<ReplyCase> {};
}

TEST (UpdateCheck, AddressAndDownloadPageBeginWithTheSiteRoot)
{
    // Port 1 is never contacted, because the check is only constructed here and not run.
    SiteRootFor root ("http://127.0.0.1:1");
    CheckRecallUpdates check;
    // A new check is pending with an empty path before any run.
    EXPECT_EQ (check.getResult(), pending);
    EXPECT_EQ (check.getDownloadPath(), "");
    // The root and the path are joined with no extra slash, because paths begin with /.
    EXPECT_EQ (prependSiteRoot ("/downloads/v"), "http://127.0.0.1:1/downloads/v");

    setSiteRoot ({});
    EXPECT_EQ (siteRoot().find ("https://"), 0u);
    EXPECT_NE (siteRoot().back(), '/');
}

TEST (UpdateCheck, SendsAGetToTheCheckAddress)
{
    Server server;
    server.respondWith ([] (const Server::Request&) { return reply (R"({"v":"1","update":true,"path":"/d"})"); });
    SiteRootFor root (server.root());

    CheckRecallUpdates check;
    // run returns 1 here, where the server answered; the outcome is read separately through
    // getResult.
    EXPECT_EQ (check.run(), 1);

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "GET");
    EXPECT_EQ (requests[0].path, checkPath);
    // The address is the site root followed by the fixed check path.
    EXPECT_EQ (check.getCheckAddress(), server.root() + checkPath);
    EXPECT_EQ (check.getResult(), update);
}

TEST (UpdateCheck, PostVariantSendsAnEmptyPostToTheSameAddress)
{
    Server server;
    server.respondWith ([] (const Server::Request&) { return reply (R"({"v":"1","update":false,"path":"/d"})"); });
    SiteRootFor root (server.root());

    // Same path; only the method differs, and the body is empty.
    CheckRecallUpdates check (UpdateRequestMethod::postEmptyBody);
    check.run();

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].path, checkPath);
    EXPECT_EQ (requests[0].body, "");
    EXPECT_EQ (check.getResult(), none);
}

TEST_P (Replies, ThroughTheServer)
{
    const auto& c = GetParam();
    Server server;
    // first is captured by reference and flips on the first request, so only the second run gets
    // the case's reply.
    bool first = true;
    server.respondWith ([&] (const Server::Request&)
    {
        // A first valid reply gives the object a path that later replies may keep.
        if (std::exchange (first, false))
            return reply (R"({"v":"1","update":false,"path":"/before"})");
        return reply (c.body, c.status);
    });
    SiteRootFor root (server.root());

    CheckRecallUpdates check;
    check.run();
    // Checks the premise: without /before in place, the cases that keep the old path would prove
    // nothing.
    ASSERT_EQ (check.getDownloadPath(), "/before");

    // A second run on the same object shows which replies overwrite the stored path and which keep
    // it.
    check.run();
    EXPECT_EQ (check.getResult(), c.result);
    EXPECT_EQ (check.getDownloadPath(), c.path);
}

TEST_P (Replies, InterpretReply)
{
    const auto& c = GetParam();
    // Same starting point as the server test after its first run: pending and /before.
    int code = pending;
    std::string path = "/before";
    // The body as the check reads it from the stream: as text.
    const bool valid = CheckRecallUpdates::interpretReply (OutsideText::decode (c.body.data(), c.body.size()), code, path);

    // interpretReply reports true exactly when it sets a result other than pending.
    EXPECT_EQ (valid, c.result != pending);
    EXPECT_EQ (code, c.result);
    EXPECT_EQ (path, c.path);
}

INSTANTIATE_TEST_SUITE_P (UpdateCheck, Replies, ::testing::ValuesIn (replyCases),
                          [] (const auto& info) { return std::string (info.param.name); });

namespace
{
    // Bodies a server may send in another encoding than plain UTF-8: they are read
    // as text, like a stream's whole content.
    const ReplyCase encodedReplyCases[] = {
        { "Utf8Mark", "\xEF\xBB\xBF" R"({"v":"1","update":true,"path":"/d/v"})", 200, update, "/d/v" },
        { "Utf16LittleEndian", utf16le (uR"({"v":"1","update":true,"path":"/d/v"})"), 200, update, "/d/v" },
        { "Utf16BigEndian", utf16be (uR"({"v":"1","update":false,"path":"/d/v"})"), 200, none, "/d/v" },
        { "Utf16FourOhFour", utf16le (uR"({"v":"1","update":true,"path":"/d/404"})"), 200, unavailable, "/before" },
        { "Utf16OddLength", utf16le (uR"({"v":"1","update":true,"path":"/d/v"})") + "!", 200, update, "/d/v" },
        { "Utf16NulEndsTheText", utf16le (std::u16string (uR"({"v":"1","update":true,"path":"/d/v"})") + u'\0' + u"404"), 200, update, "/d/v" },
        { "Utf16PathOutsideAscii", utf16le (uR"({"v":"1","update":true,"path":"/d/caf)" u"\u00E9" u"\"}"), 200, update, "/d/caf\xC3\xA9" },
        { "Utf16SurrogatePairInPath", utf16be (uR"({"v":"1","update":true,"path":"/d/)" u"\U0001F600" u"\"}"), 200, update, "/d/\xF0\x9F\x98\x80" },
        { "Utf16LoneSurrogateInPath", utf16le (uR"({"v":"1","update":true,"path":"/d/)" u"\xD800" u"x\"}"), 200, update, "/d/\xEF\xBF\xBDx" },
        { "Utf16WithoutMark", utf16le (uR"({"v":"1","update":true,"path":"/d/v"})").substr (2), 200, pending, "/before" },
        { "Windows1252Path", R"({"v":"1","update":true,"path":"/d/caf)" "\xE9\"}", 200, update, "/d/caf\xC3\xA9" },
        { "MarkOnly", "\xFF\xFE", 200, pending, "/before" },
    };

}

// The encoded bodies reuse both tests. Without a mark, UTF-16 bytes are read as 8-bit text that
// ends at the NUL after '{', so no field is found. A Windows-1252 0xE9 comes back as the UTF-8 for
// é, and a lone surrogate becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P (UpdateCheckEncodings, Replies, ::testing::ValuesIn (encodedReplyCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (UpdateCheck, FollowsRedirectsWithinTheLimit)
{
    Server server;
    server.respondWith ([] (const Server::Request& request)
    {
        // Five hops: the most the check follows.
        const std::string hops[] = { checkPath, "/r1", "/r2", "/r3", "/r4", "/r5" };
        // Each listed path gets a 302 to the next one. /r5 has no successor and falls through to
        // the JSON reply.
        for (size_t i = 0; i + 1 < std::size (hops); ++i)
            if (request.path == hops[i])
            {
                auto r = reply ("", 302);
                r.headers.push_back ({ "Location", hops[i + 1] });
                return r;
            }
        return reply (R"({"v":"1","update":true,"path":"/after/redirect"})");
    });
    SiteRootFor root (server.root());

    CheckRecallUpdates check;
    check.run();

    // The first request plus five redirects.
    EXPECT_EQ (server.requests().size(), 6u);
    EXPECT_EQ (check.getResult(), update);
    EXPECT_EQ (check.getDownloadPath(), "/after/redirect");
}

TEST (UpdateCheck, TooManyRedirectsGiveNoAnswer)
{
    Server server;
    // hop counts the calls, so no Location repeats and only the hop limit can stop the chain.
    int hop = 0;
    server.respondWith ([&] (const Server::Request&)
    {
        auto r = reply ("", 302);
        r.headers.push_back ({ "Location", "/hop" + std::to_string (++hop) });
        return r;
    });
    SiteRootFor root (server.root());

    CheckRecallUpdates check;
    check.run();

    // At most the first request plus the five hops the check follows; after that it gives up with
    // no result.
    EXPECT_LE (server.requests().size(), 6u);
    EXPECT_EQ (check.getResult(), pending);
}

TEST (UpdateCheck, RefusedConnectionLeavesTheResultPending)
{
    // Nothing listens at refusedRoot, so no reply exists to parse.
    SiteRootFor root (Server::refusedRoot());

    CheckRecallUpdates check;
    check.run();
    EXPECT_EQ (check.getResult(), pending);
    // The path stays empty because no reply was interpreted.
    EXPECT_EQ (check.getDownloadPath(), "");
}

TEST (UpdateCheck, OversizedReplyIsNotRead)
{
    Server server;
    server.respondWith ([] (const Server::Request&)
    {
        // The filler alone is largestReply bytes, so the JSON around it pushes the body past the
        // limit, and the result stays pending.
        return reply (R"({"v":"1","update":true,"path":"/d)" + std::string (CheckRecallUpdates::largestReply, 'x') + "\"}");
    });
    SiteRootFor root (server.root());

    CheckRecallUpdates check;
    check.run();
    EXPECT_EQ (check.getResult(), pending);
}

TEST (UpdateCheck, SilentServerKeepsTheWorkerPendingUntilItGoes)
{
    // Shared ownership lets the worker keep the object alive, and the weak pointer shows when the
    // last owner lets go.
    auto check = std::make_shared<CheckRecallUpdates>();
    std::weak_ptr<CheckRecallUpdates> watcher = check;

    {
        Server server;
        server.respondWith ([] (const Server::Request&)
        {
            Server::Response r;
            r.neverAnswer = true;
            return r;
        });
        SiteRootFor root (server.root());

        // The worker is started detached and holds its own shared pointer to check.
        startUpdateWorker (check);
        // Waiting for the request ensures the worker is blocked in it before the test's ownership
        // is dropped.
        ASSERT_TRUE (server.waitForRequests (1));
        EXPECT_TRUE (check->isWorkerRunning());
        EXPECT_EQ (check->getResult(), pending);

        // The editor lets go while the worker waits; the worker keeps its object.
        check.reset();
        // The object is still alive, so the worker's copy is now its only owner.
        EXPECT_FALSE (watcher.expired());
    }   // the server closes the connection unanswered

    // Leaving the block destroyed the server and closed the connection; the worker then finishes
    // within the 30-second wait.
    ASSERT_TRUE (WorkerThreads::waitForAll (30000));
    EXPECT_TRUE (watcher.expired());   // reclaimed once the worker is done
}

// After its work a worker's thread still runs the libraries' per-thread clean-up
// (an HTTP library's keeps some). The process may end as soon as the wait says no
// worker runs, so the wait has to cover that clean-up too.
TEST (WorkerThreads, TheWaitEndsOnlyOnceTheWorkersThreadsHaveEnded)
{
    // Static, so the thread-local destructor can reach it on the worker after the lambda has
    // returned, without a capture.
    static std::atomic<int> cleanedUp { 0 };
    struct PerThreadCleanUp
    {
        ~PerThreadCleanUp()
        {
            // The delay makes the clean-up outlast the task, so a wait that ended when the task
            // returned would see fewer than 3.
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
            cleanedUp.fetch_add (1);
        }
    };

    // Two rounds show the running count returns to 0 and the wait works again afterwards.
    for (int round = 0; round < 2; ++round)
    {
        cleanedUp = 0;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE (WorkerThreads::startDetached ([]
            {
                // Constructed on first use in each worker thread and destroyed only when that
                // thread exits.
                thread_local PerThreadCleanUp cleanUp;
                (void) cleanUp;
            }));

        ASSERT_TRUE (WorkerThreads::waitForAll (30000));
        EXPECT_EQ (cleanedUp.load(), 3) << "round " << round;
        // No worker is counted as running once the wait has returned.
        EXPECT_EQ (WorkerThreads::running(), 0);
    }
}

TEST (UpdateCheck, WorkerPublishesTheResultForThePoller)
{
    Server server;
    server.respondWith ([] (const Server::Request&) { return reply (R"({"v":"1","update":true,"path":"/d/w"})"); });
    SiteRootFor root (server.root());

    auto check = std::make_shared<CheckRecallUpdates>();
    // Reusing one object for two workers shows that a finished check can be started again and
    // publishes the same result.
    for (int round = 0; round < 2; ++round)
    {
        startUpdateWorker (check);
        ASSERT_TRUE (WorkerThreads::waitForAll (30000));
        EXPECT_FALSE (check->isWorkerRunning());
        EXPECT_EQ (check->getResult(), update);
        EXPECT_EQ (check->getDownloadPath(), "/d/w");
    }
    // Each start made a request of its own.
    EXPECT_EQ (server.requests().size(), 2u);
}
