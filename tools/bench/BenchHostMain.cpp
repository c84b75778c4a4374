// quorvel-bench-host: the figures of the built plug-in files in JUCE's hosting
// code. "--load-once FORMAT FILE" is the child process of the load figure.
#include "HostBench.h"

#include <X11/Xlib.h>

#include <cstring>
#include <iostream>

namespace
{
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
}

int main (int argc, char** argv)
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);

    if (argc == 4 && std::strcmp (argv[1], "--load-once") == 0)
        return hostbench::loadOnce (argv[2], argv[3]);

    bench::parseArguments (argc, argv);
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

        if (bench::wanted ("process"))  hostbench::processing (std::cout);
        if (bench::wanted ("load"))     hostbench::loading (std::cout, program.toRawUTF8());

        juce::DeletedAtShutdown::deleteAll();
    }
    return 0;
}
