#include "CheckRecallUpdates.h"

#include "OutsideText.h"
#include "../platform/WorkerThreads.h"

#include <juce_core/juce_core.h>

#include <mutex>

#ifndef QUORVEL_SITE_ROOT
 #define QUORVEL_SITE_ROOT "https://www.quorvel.example"
#endif

namespace
{
    const char* const platformSegment = "Windows";
    const char* const fixedSegment = "52730418";
    const char* const checkVersionText = "1_4_9";

    // Built on first use: a plug-in build sets its site root from a static
    // initialiser of another file, which may run before this file's.
    struct Seams
    {
        std::mutex lock;
        std::string siteRootOverride;
        std::function<void (const std::string&)> browserLauncher;
    };

    Seams& seams()
    {
        static Seams instance;
        return instance;
    }

    std::string::size_type npos = std::string::npos;

    // The position of the first c in the text, signed: -1 when absent.
    long long find (const std::string& text, char c)
    {
        const auto at = text.find (c);
        return at == npos ? -1 : (long long) at;
    }

    // At most n characters of the text from start; a negative n runs to the end.
    std::string cut (const std::string& text, long long start, long long n)
    {
        if (start >= (long long) text.size())
            return {};
        return n < 0 ? text.substr ((size_t) start) : text.substr ((size_t) start, (size_t) n);
    }

    // A path that, glued to the site root, cannot lead anywhere but that site: none
    // at all (the site root itself), or one that starts with a slash and holds no
    // space or control character.
    bool isSafeSitePath (const std::string& path)
    {
        if (path.empty())
            return true;
        if (path[0] != '/')
            return false;

        for (const unsigned char c : path)
            if (c <= 0x20 || c == 0x7f)
                return false;

        return true;
    }
}

CheckRecallUpdates::CheckRecallUpdates (UpdateRequestMethod method) : requestMethod (method) {}

std::string CheckRecallUpdates::getCheckAddress() const
{
    return siteRoot() + "/Plugin/" + platformSegment + "/" + fixedSegment + "/" + checkVersion;
}

bool CheckRecallUpdates::interpretReply (const std::string& body, int& resultCode, std::string& path)
{
    const std::string reply (body.c_str());   // up to the first NUL

    if (reply.find ("404") != npos)
    {
        resultCode = serverUnavailable;
        return true;
    }

    const auto r2 = cut (reply, find (reply, ',') + 1, -1);
    const auto c2 = find (r2, ':');
    const auto k2 = find (r2, ',');
    if (c2 < 0)
        return false;

    const auto flag = cut (r2, c2, k2 - c2);

    const auto r3 = cut (r2, k2 + 1, -1);
    const auto c3 = find (r3, ':');
    const auto q = (long long) (r3.rfind ('"') == npos ? -1 : (long long) r3.rfind ('"'));
    if (c3 + 2 > (long long) r3.size())
        return false;

    const auto cutPath = cut (r3, c3 + 2, q - c3 - 2);
    const bool update = flag.find ("true") != npos;

    // Only a path that would be opened must stay on the maker's site; "no update"
    // opens nothing, whatever its third field holds.
    if (update && ! isSafeSitePath (cutPath))
        return false;

    path = cutPath;
    resultCode = update ? updateAvailable : noUpdate;
    return true;
}

int CheckRecallUpdates::run()
{
    result.store (checkPending, std::memory_order_release);
    checkVersion = checkVersionText;

    const juce::URL url (juce::String::fromUTF8 (getCheckAddress().c_str()));
    const auto handling = requestMethod == UpdateRequestMethod::postEmptyBody
                              ? juce::URL::ParameterHandling::inPostData
                              : juce::URL::ParameterHandling::inAddress;

    auto stream = url.createInputStream (juce::URL::InputStreamOptions (handling)
                                             .withConnectionTimeoutMs (10000)
                                             .withNumRedirectsToFollow (5));
    if (stream == nullptr)
        return 1;

    juce::MemoryBlock bodyBytes;
    const auto got = stream->readIntoMemoryBlock (bodyBytes, (ssize_t) largestReply + 1);
    stream.reset();

    if ((size_t) got > largestReply)
        return 1;

    // Read as text the way a stream's whole content is: byte-order marks and UTF-16.
    const auto text = OutsideText::decode (bodyBytes.getData(), bodyBytes.getSize());

    int code = checkPending;
    std::string path;
    if (! interpretReply (text, code, path))
        return 1;

    if (code != serverUnavailable)
        downloadPath = path;

    result.store (code, std::memory_order_release);
    return 1;
}

void runUpdateCheck (void* object)
{
    // An exception leaving a thread ends the host's process.
    try
    {
        static_cast<CheckRecallUpdates*> (object)->run();
    }
    catch (...) {}
}

namespace
{
    // JUCE's HTTP layer builds its lock, and the HTTP library its global state, on
    // first use; so do our seams. Built by the first worker, they would be torn
    // down before the process end's wait for the workers (statics die in reverse
    // order) while a worker may still use them; built here first, they outlast it.
    void buildWhatWorkersUseBeforeTheFirstStarts()
    {
        static const bool built = []
        {
            juce::WebInputStream unconnected (juce::URL(), false);
            (void) siteRoot();
            return true;
        }();
        (void) built;
    }
}

void startUpdateWorker (std::shared_ptr<CheckRecallUpdates> check)
{
    buildWhatWorkersUseBeforeTheFirstStarts();
    check->resetResult();
    check->workerRunning.store (true, std::memory_order_release);

    const bool started = WorkerThreads::startDetached ([check]
    {
        runUpdateCheck (check.get());
        check->workerRunning.store (false, std::memory_order_release);
    });

    // Without a thread the check never runs; a later request may try again.
    if (! started)
        check->workerRunning.store (false, std::memory_order_release);
}

std::string siteRoot()
{
    auto& s = seams();
    std::lock_guard<std::mutex> guard (s.lock);
    return s.siteRootOverride.empty() ? std::string (QUORVEL_SITE_ROOT) : s.siteRootOverride;
}

std::string prependSiteRoot (const std::string& path)
{
    return siteRoot() + path;
}

void openDownloadPage (const std::string& address)
{
    std::function<void (const std::string&)> launcher;
    {
        auto& s = seams();
        std::lock_guard<std::mutex> guard (s.lock);
        launcher = s.browserLauncher;
    }

    if (launcher)
        launcher (address);
    else
        juce::URL (juce::String::fromUTF8 (address.c_str())).launchInDefaultBrowser();
}

void setSiteRoot (const std::string& root)
{
    auto& s = seams();
    std::lock_guard<std::mutex> guard (s.lock);
    s.siteRootOverride = root;
}

void setBrowserLauncherForTesting (std::function<void (const std::string&)> launcher)
{
    auto& s = seams();
    std::lock_guard<std::mutex> guard (s.lock);
    s.browserLauncher = std::move (launcher);
}
