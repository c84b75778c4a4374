#include "WorkerThreads.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
    // Never destroyed: Windows ends every other thread before it detaches the
    // DLL at process exit, and a destructor that waited there would wait under
    // the loader lock for threads that no longer exist.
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

    // Once a worker has run, the DLL stays mapped until the process ends: a worker
    // finishing just as the host calls FreeLibrary must not return into freed code.
    void keepLibraryLoaded()
    {
        static const bool pinned = []
        {
            HMODULE module = nullptr;
            return GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                                       reinterpret_cast<LPCWSTR> (&keepLibraryLoaded), &module) != FALSE;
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
