#pragma once

#include "UpdateRequestMethod.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// One update check: a worker thread asks the maker's server whether a newer version
// exists and leaves a result code and the download page's path here. The editor's
// timer polls the result. The worker shares ownership of the object, so it may
// outlive the editor that started it.
class CheckRecallUpdates
{
public:
    enum Result
    {
        checkPending = 0,
        updateAvailable = 1,
        noUpdate = 2,
        serverUnavailable = 3
    };

    explicit CheckRecallUpdates (UpdateRequestMethod method = UpdateRequestMethod::get);

    // One check on the calling thread; blocks for the request.
    int run();

    int getResult() const noexcept { return result.load (std::memory_order_acquire); }
    std::string getDownloadPath() const { return downloadPath; }

    // The starter's reset before a worker starts, so a poll cannot see an older answer.
    void resetResult() noexcept { result.store (checkPending, std::memory_order_release); }

    bool isWorkerRunning() const noexcept { return workerRunning.load (std::memory_order_acquire); }

    std::string getCheckAddress() const;
    UpdateRequestMethod getRequestMethod() const noexcept { return requestMethod; }

    // What a reply body says. False when it cannot be read (nothing to report).
    static bool interpretReply (const std::string& body, int& resultCode, std::string& path);

    // Replies larger than this are not our server's; they are not read further.
    static constexpr size_t largestReply = 1 << 20;

private:
    friend void startUpdateWorker (std::shared_ptr<CheckRecallUpdates>);

    std::string downloadPath;
    std::atomic<int> result { checkPending };
    std::string checkVersion;
    std::atomic<bool> workerRunning { false };
    const UpdateRequestMethod requestMethod;
};

// The worker's entry: runs the check of the CheckRecallUpdates it is given.
void runUpdateCheck (void* object);

// Starts a detached worker that shares ownership of the check. The editor never
// waits for it; the library waits for running workers before it is unloaded.
void startUpdateWorker (std::shared_ptr<CheckRecallUpdates> check);

// The maker's site root without a trailing slash: the build's default, or what
// setSiteRoot gave.
std::string siteRoot();

// Another site root for this library: a plug-in build that checks elsewhere, or a
// test that points the check at a server on 127.0.0.1. Empty: the default again.
void setSiteRoot (const std::string& root);

// The download page's address: the site root followed directly by the path.
std::string prependSiteRoot (const std::string& downloadPath);

// Opens a page in the default browser.
void openDownloadPage (const std::string& address);

// A stand-in for the browser, for tests; an empty one restores the browser.
void setBrowserLauncherForTesting (std::function<void (const std::string&)> launcher);
