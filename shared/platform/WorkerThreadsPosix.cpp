#include "WorkerThreads.h"
#include "WorkerThreadsPlatform.h"

#include <dlfcn.h>

namespace
{
    // Longer than a request may take: the connection time-out, then one more for
    // reading the reply.
    constexpr int processEndWaitMilliseconds = 25000;

    // Runs when the process ends: workers still waiting for a server get their
    // time-out to finish before the statics they use are gone.
    struct WaitAtProcessEnd
    {
        ~WaitAtProcessEnd() { WorkerThreads::waitForAll (processEndWaitMilliseconds); }
    };
}

namespace WorkerThreadsPlatform
{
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

    void waitForWorkersAtProcessEnd()
    {
        static WaitAtProcessEnd waiter;
        (void) waiter;
    }
}
