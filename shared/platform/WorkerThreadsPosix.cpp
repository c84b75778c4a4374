#include "WorkerThreads.h"

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
    // Longer than a request may take: the connection time-out, then one more for
    // reading the reply.
    constexpr int unloadWaitMilliseconds = 25000;

    struct Registry
    {
        std::mutex lock;
        std::condition_variable finished;
        int count = 0;

        // Runs when the process ends: workers still waiting for a server get
        // their time-out to finish before the statics they use are gone.
        ~Registry()
        {
            std::unique_lock<std::mutex> guard (lock);
            finished.wait_for (guard, std::chrono::milliseconds (unloadWaitMilliseconds),
                               [this] { return count == 0; });
        }
    };

    Registry& registry()
    {
        static Registry instance;
        return instance;
    }

    // Once a worker has run, the library stays mapped until the process ends: a
    // worker finishing just as the host unloads us must not return into freed code.
    void keepLibraryLoaded()
    {
        static const bool pinned = []
        {
            Dl_info info {};
            if (dladdr (reinterpret_cast<void*> (&keepLibraryLoaded), &info) == 0 || info.dli_fname == nullptr)
                return false;
            return dlopen (info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
        }();
        (void) pinned;
    }
}

namespace WorkerThreads
{
    void startDetached (std::function<void()> work)
    {
        keepLibraryLoaded();

        auto& r = registry();
        {
            std::lock_guard<std::mutex> guard (r.lock);
            ++r.count;
        }

        try
        {
            std::thread ([work = std::move (work)]() mutable
            {
                work();
                work = nullptr;   // release what the work holds while our code still runs

                auto& reg = registry();
                std::lock_guard<std::mutex> guard (reg.lock);
                --reg.count;
                reg.finished.notify_all();
            }).detach();
        }
        catch (...)
        {
            // No thread could be made: the check simply does not run.
            std::lock_guard<std::mutex> guard (r.lock);
            --r.count;
        }
    }

    int running()
    {
        auto& r = registry();
        std::lock_guard<std::mutex> guard (r.lock);
        return r.count;
    }

    bool waitForAll (int milliseconds)
    {
        auto& r = registry();
        std::unique_lock<std::mutex> guard (r.lock);
        return r.finished.wait_for (guard, std::chrono::milliseconds (milliseconds),
                                    [&r] { return r.count == 0; });
    }
}
