// A DLL that starts one worker through the platform layer, for the panel probe's
// unload check: the host frees the DLL while the worker still runs.
#include "platform/WorkerThreads.h"

#include <windows.h>

namespace
{
    HANDLE release = nullptr;
}

extern "C" __declspec (dllexport) void startWorker()
{
    release = CreateEventW (nullptr, TRUE, FALSE, nullptr);
    WorkerThreads::startDetached ([] { WaitForSingleObject (release, 30000); });
}

extern "C" __declspec (dllexport) void releaseWorker()
{
    SetEvent (release);
}

extern "C" __declspec (dllexport) int waitForWorkers (int milliseconds)
{
    return WorkerThreads::waitForAll (milliseconds) ? 1 : 0;
}
