#include "WorkerThreads.h"
#include "WorkerThreadsPlatform.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
    // Never destroyed: a worker may still report its end while the process's
    // static objects are being torn down.
    struct Registry
    {
        std::mutex lock;
        std::condition_variable finished;
        int count = 0;
    };

    Registry& registry()
    {
        static Registry* const instance = new Registry();
        return *instance;
    }
}

namespace WorkerThreads
{
    bool startDetached (std::function<void()> work)
    {
        WorkerThreadsPlatform::keepLibraryLoaded();
        static const bool waitsAtProcessEnd = (WorkerThreadsPlatform::waitForWorkersAtProcessEnd(), true);
        (void) waitsAtProcessEnd;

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
            return true;
        }
        catch (...)
        {
            std::lock_guard<std::mutex> guard (r.lock);
            --r.count;
            return false;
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
