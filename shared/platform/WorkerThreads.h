#pragma once

#include <functional>

// Detached background work that may outlive the editor that started it. A host
// unloads the plug-in library when its last instance goes; the library must not be
// unmapped while a worker still runs code of ours. So once a worker has run, the
// library stays loaded until the process ends; where it is safe (not on Windows)
// the process end waits, bounded by the request time-out, for workers still running.
// That wait is registered at the first start, so it runs only after the statics
// built later are gone: a worker's statics must exist before its first start.
namespace WorkerThreads
{
    // False when no thread could be made: the work does not run.
    bool startDetached (std::function<void()> work);

    // Workers started and not yet finished.
    int running();

    // Waits until no worker runs or the time is up; true when none runs. The threads
    // of the workers that are done have ended when it returns.
    bool waitForAll (int milliseconds);
}
