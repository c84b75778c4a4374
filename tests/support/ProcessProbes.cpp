/*
 * Reads the process's own /proc entries: the memory maps, searched for a path, and the task
 * directory, which holds one subdirectory per thread.
 */
#include "ProcessProbes.h"

#include <fstream>
#include <string>

bool isMapped (const juce::String& path)
{
    std::ifstream maps ("/proc/self/maps");
    std::string line;
    while (std::getline (maps, line))
        if (line.find (path.toStdString()) != std::string::npos)
            return true;
    return false;
}

int threadCount()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}
