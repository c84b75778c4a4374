// quorvel-bench-panel: the figures of the products' own code in this process,
// the editor in a real window (run it under an X server, e.g. xvfb-run).
#include "PanelBench.h"

#include <X11/Xlib.h>

#include <iostream>

namespace
{
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
}

int main (int argc, char** argv)
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
    bench::parseArguments (argc, argv);

    {
        juce::ScopedJuceInitialiser_GUI juce;
        BenchHome home;

        if (bench::wanted ("open"))      panelbench::editorOpen (home, std::cout);
        if (bench::wanted ("memory"))    panelbench::editorMemory (home, std::cout);
        if (bench::wanted ("realtime"))  panelbench::realTimeCalls (home, std::cout);
        if (bench::wanted ("state"))     panelbench::stateCalls (std::cout);
        if (bench::wanted ("repaint"))   panelbench::repaint (home, std::cout);

        juce::DeletedAtShutdown::deleteAll();
    }
    return 0;
}
