/*
 * Holds the shared benchmark machinery: settings from the command line, a filter over figure keys,
 * a steady clock, samplers that time one operation, quartile statistics, a paired run of a measure
 * against its floor, number formatting and Markdown tables. A Sampler returns one time per call.
 * compare and measureOnly call it once to warm up and then a set number of times, and statsOf
 * reduces the samples to a median and quartiles. A Table collects rows and prints them only when
 * write is called.
 */
#include "Harness.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>

namespace bench
{
    Settings& settings()
    {
        // One instance for the whole process; parseArguments sets it before any measure reads it.
        static Settings s;
        return s;
    }

    void parseArguments (int argc, char** argv)
    {
        for (int i = 1; i < argc; ++i)
        {
            if (std::strcmp (argv[i], "--quick") == 0)
            {
                settings().repetitions = 5;
                settings().repetitionSeconds = 0.005;
            }
            else if (std::strcmp (argv[i], "--repetitions") == 0 && i + 1 < argc)
            {
                // Never fewer than three, and a non-number reads as 0, which becomes 3.
                settings().repetitions = std::max (3, std::atoi (argv[++i]));
            }
            else if (std::strcmp (argv[i], "--only") == 0 && i + 1 < argc)
            {
                settings().only = argv[++i];
            }
        }
    }

    bool wanted (const std::string& key)
    {
        const auto& only = settings().only;
        // An empty filter accepts everything. Otherwise a key passes if it contains the filter, or
        // if the filter starts with the key plus a slash: with "open/x", both "open" and "open/x"
        // pass, but "memory/x" does not.
        return only.empty() || key.find (only) != std::string::npos || only.rfind (key + "/", 0) == 0;
    }

    double now()
    {
        using clock = std::chrono::steady_clock;
        // Seconds on the steady clock, meaningful only as differences.
        return std::chrono::duration<double> (clock::now().time_since_epoch()).count();
    }

    Sampler looped (std::function<void()> op)
    {
        // Calibrated on first use, which is the warm-up.
        auto iterations = std::make_shared<long> (0);

        return [op = std::move (op), iterations]
        {
            // The first call runs 1, 4, 16 and so on calls until one run lasts a quarter of
            // repetitionSeconds or n reaches 2^30, then sets the count that fills a whole
            // repetitionSeconds: with 0.02 s, 4096 calls taking 0.006 s give 13653.
            if (*iterations == 0)
            {
                long n = 1;
                for (;;)
                {
                    const double start = now();
                    for (long i = 0; i < n; ++i)
                        op();
                    const double elapsed = now() - start;
                    if (elapsed >= settings().repetitionSeconds / 4 || n >= (1L << 30))
                    {
                        *iterations = std::max (1L, (long) ((double) n * settings().repetitionSeconds / std::max (elapsed, 1e-9)));
                        return elapsed / (double) n;
                    }
                    n *= 4;
                }
            }

            const long n = *iterations;
            const double start = now();
            for (long i = 0; i < n; ++i)
                op();
            return (now() - start) / (double) n;
        };
    }

    Stats statsOf (std::vector<double> samples)
    {
        Stats s;
        // With no samples, the Stats stay default-built.
        if (samples.empty())
            return s;

        std::sort (samples.begin(), samples.end());
        auto at = [&] (double q)
        {
            // Interpolates linearly between sorted neighbours: with 4 samples, q 0.5 gives
            // position 1.5, the mean of the second and third.
            const double position = q * (double) (samples.size() - 1);
            const auto below = (size_t) std::floor (position);
            const auto above = std::min (samples.size() - 1, below + 1);
            const double t = position - (double) below;
            return samples[below] * (1 - t) + samples[above] * t;
        };

        s.median = at (0.5);
        s.low = at (0.25);
        s.high = at (0.75);
        return s;
    }

    Comparison compare (const Sampler& measured, const Sampler& floor, int repetitions)
    {
        // Zero or less means the repetition count from the settings.
        if (repetitions <= 0)
            repetitions = settings().repetitions;

        // Warm-up: caches, lazily made objects, the calibration of looped samplers.
        measured();
        floor();

        std::vector<double> m, f;
        for (int r = 0; r < repetitions; ++r)
        {
            // Alternating which goes first evens out what one leaves for the other.
            if (r % 2 == 0)
            {
                m.push_back (measured());
                f.push_back (floor());
            }
            else
            {
                f.push_back (floor());
                m.push_back (measured());
            }
        }

        return { statsOf (m), statsOf (f) };
    }

    Stats measureOnly (const Sampler& measured, int repetitions)
    {
        if (repetitions <= 0)
            repetitions = settings().repetitions;

        measured();
        std::vector<double> m;
        for (int r = 0; r < repetitions; ++r)
            m.push_back (measured());
        return statsOf (m);
    }

    std::string formatSeconds (double seconds)
    {
        char text[64];
        // Uses the largest unit in which the value is at least 1: 0.0042 prints as "4.20 ms".
        if (seconds >= 1)
            std::snprintf (text, sizeof (text), "%.2f s", seconds);
        else if (seconds >= 1e-3)
            std::snprintf (text, sizeof (text), "%.2f ms", seconds * 1e3);
        else if (seconds >= 1e-6)
            std::snprintf (text, sizeof (text), "%.2f us", seconds * 1e6);
        else
            std::snprintf (text, sizeof (text), "%.1f ns", seconds * 1e9);
        return text;
    }

    std::string formatBytes (double bytes)
    {
        char text[64];
        const double magnitude = std::fabs (bytes);
        // The unit is chosen by absolute size, so a shrink keeps its sign: -2048 prints as "-2.0
        // KiB".
        if (magnitude >= 1024.0 * 1024.0)
            std::snprintf (text, sizeof (text), "%.2f MiB", bytes / (1024.0 * 1024.0));
        else if (magnitude >= 1024.0)
            std::snprintf (text, sizeof (text), "%.1f KiB", bytes / 1024.0);
        else
            std::snprintf (text, sizeof (text), "%.0f B", bytes);
        return text;
    }

    std::string formatRatio (double ratio)
    {
        char text[32];
        std::snprintf (text, sizeof (text), ratio >= 10 ? "%.1f" : "%.2f", ratio);
        return text;
    }

    std::string formatCount (double count)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%.4g", count);
        return text;
    }

    std::string verdict (double ratio, double goal)
    {
        // A ratio exactly at the goal still passes.
        return ratio <= goal ? "ok" : "MISSED";
    }

    Table::Table (std::string t, std::vector<std::string> c) : title (std::move (t)), columns (std::move (c)) {}

    void Table::add (std::vector<std::string> cells)
    {
        // Rows are cut or padded with empty cells to the number of columns.
        cells.resize (columns.size());
        rows.push_back (std::move (cells));
    }

    void Table::write (std::ostream& out) const
    {
        // An empty table prints nothing, not even its heading, so a skipped figure leaves no
        // trace.
        if (rows.empty())
            return;

        out << "\n### " << title << "\n\n|";
        for (const auto& c : columns)
            out << ' ' << c << " |";
        out << "\n|";
        for (size_t i = 0; i < columns.size(); ++i)
            out << (i == 0 ? "---|" : "---:|");
        out << '\n';

        for (const auto& row : rows)
        {
            out << '|';
            for (const auto& cell : row)
                out << ' ' << cell << " |";
            out << '\n';
        }
        out.flush();
    }

    void progress (const std::string& text)
    {
        // Goes to stderr with a flush, so progress stays out of the tables on stdout.
        std::cerr << text << std::endl;
    }
}
