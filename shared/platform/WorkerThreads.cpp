#include "WorkerThreads.h"
#include "WorkerThreadsPlatform.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace
{
    struct Worker
    {
        std::thread thread;
        bool workDone = false;
    };

    // Never destroyed: a worker may still report its end while the process's
    // static objects are being torn down.
    struct Registry
    {
        std::mutex lock;
        std::condition_variable finished;
        int count = 0;
        // Every worker whose thread has not been joined yet. A worker's work can be
        // done while its thread still runs the libraries' per-thread clean-up; only
        // a join says the thread has really ended.
        std::list<Worker> workers;
    };

    Registry& registry()
    {
        static Registry* const instance = new Registry();
        return *instance;
    }

    // Joins the threads whose work is done; each of them has only its thread's
    // end left to run, so the join is short.
    void joinThreadsWhoseWorkIsDone()
    {
        auto& r = registry();
        std::list<Worker> done;
        {
            std::lock_guard<std::mutex> guard (r.lock);
            for (auto it = r.workers.begin(); it != r.workers.end();)
            {
                const auto next = std::next (it);
                if (it->workDone)
                    done.splice (done.end(), r.workers, it);
                it = next;
            }
        }

        for (auto& worker : done)
            worker.thread.join();
    }
}

namespace WorkerThreads
{
    bool startDetached (std::function<void()> work)
    {
        WorkerThreadsPlatform::keepLibraryLoaded();
        static const bool waitsAtProcessEnd = (WorkerThreadsPlatform::waitForWorkersAtProcessEnd(), true);
        (void) waitsAtProcessEnd;

        // Earlier workers that are done are joined here, so that their threads'
        // resources do not pile up over a long session.
        joinThreadsWhoseWorkIsDone();

        auto& r = registry();
        std::lock_guard<std::mutex> guard (r.lock);
        r.workers.emplace_back();
        Worker* const worker = &r.workers.back();

        try
        {
            // Started under the lock: the thread reports its end only once its
            // entry holds it.
            worker->thread = std::thread ([worker, work = std::move (work)]() mutable
            {
                work();
                work = nullptr;   // release what the work holds while our code still runs

                auto& reg = registry();
                std::lock_guard<std::mutex> endGuard (reg.lock);
                worker->workDone = true;
                --reg.count;
                reg.finished.notify_all();
            });
        }
        catch (...)
        {
            r.workers.pop_back();
            return false;
        }

        ++r.count;
        return true;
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
        bool noneRuns = false;
        {
            std::unique_lock<std::mutex> guard (r.lock);
            noneRuns = r.finished.wait_for (guard, std::chrono::milliseconds (milliseconds),
                                            [&r] { return r.count == 0; });
        }

        joinThreadsWhoseWorkIsDone();
        return noneRuns;
    }
}
