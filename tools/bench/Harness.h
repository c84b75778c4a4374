#pragma once

// Timing discipline shared by the benchmark programs: a warm-up, then the measured
// operation and its floor in alternating repetitions (so that a change of machine
// load hits both alike), medians of the per-operation times, and the table.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace bench
{
    struct Settings
    {
        int repetitions = 15;
        double repetitionSeconds = 0.02;   // cheap operations are looped up to this long per repetition
        std::string only;                  // run only the figures whose key contains this
    };

    Settings& settings();

    // Parses --repetitions N, --quick, --only KEY; leaves other arguments alone.
    void parseArguments (int argc, char** argv);

    // True when the figure `key` was asked for.
    bool wanted (const std::string& key);

    double now();   // seconds, monotonic

    // One repetition of something: returns seconds per operation.
    using Sampler = std::function<double()>;

    // A sampler that loops `op` long enough to be timed well (calibrated once).
    Sampler looped (std::function<void()> op);

    // A sampler for operations that need work around them that is not timed:
    // `op` returns the seconds of its own timed part.
    inline Sampler selfTimed (std::function<double()> op) { return op; }

    struct Stats
    {
        double median = 0, low = 0, high = 0;   // low/high: first and third quartile
    };

    Stats statsOf (std::vector<double> samples);

    struct Comparison
    {
        Stats measured, floor;
        double ratio() const { return floor.median > 0 ? measured.median / floor.median : 0; }
    };

    // Warm-up, then `repetitions` alternating samples of each.
    Comparison compare (const Sampler& measured, const Sampler& floor, int repetitions = 0);
    Stats measureOnly (const Sampler& measured, int repetitions = 0);

    std::string formatSeconds (double seconds);
    std::string formatBytes (double bytes);
    std::string formatRatio (double ratio);
    std::string formatCount (double count);   // "0", "0.25", "12"

    // A table of rows, written as Markdown.
    class Table
    {
    public:
        Table (std::string title, std::vector<std::string> columns);
        void add (std::vector<std::string> cells);
        void write (std::ostream&) const;
        bool empty() const { return rows.empty(); }

    private:
        std::string title;
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> rows;
    };

    // "ok" or "MISSED" for a ratio against its goal.
    std::string verdict (double ratio, double goal);

    // Progress on stderr, so that stdout stays the table.
    void progress (const std::string& text);
}
