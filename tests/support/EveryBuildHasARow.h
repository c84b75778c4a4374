#pragma once

// For a suite's table of built files, pinned by hand: the build names every file it
// makes (a space-separated list from CMake, which goes through the whole family), and
// a file without a row in the table would silently go untested. Stops the program,
// naming the file, so that already listing the suite's tests fails.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

template <typename Rows, typename NameOf>
void requireRowForEveryBuild (const char* builtNames, const Rows& rows, NameOf nameOf, const char* table)
{
    std::istringstream names (builtNames);
    for (std::string name; names >> name;)
        if (std::none_of (std::begin (rows), std::end (rows), [&] (const auto& row) { return nameOf (row) == name; }))
        {
            std::fprintf (stderr, "%s is built, but %s has no row for it\n", name.c_str(), table);
            std::abort();
        }
}
