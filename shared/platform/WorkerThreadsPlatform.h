#pragma once

// What WorkerThreads needs of each platform.
namespace WorkerThreadsPlatform
{
    // Keeps this library mapped until the process ends (called once a worker starts).
    void keepLibraryLoaded();

    // Called once, at the first start: arranges for the process end to wait for
    // running workers where that is safe (it is not under Windows' loader lock).
    void waitForWorkersAtProcessEnd();
}
