#include "WorkerThreads.h"
#include "WorkerThreadsPlatform.h"

#include <windows.h>

namespace WorkerThreadsPlatform
{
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

    // Windows ends every other thread before it detaches the DLL at process exit,
    // and a wait there would wait under the loader lock: nothing to arrange.
    void waitForWorkersAtProcessEnd() {}
}
