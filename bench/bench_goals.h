#pragma once
// The speed goals of every benchmark program, read from one table
// (bench/goals.txt) that all programs share, so that a goal is written once
// and a run can say which rows missed it. A line of the table is
//
//   <program> <row> <peer> <goal>
//
// where <row> is a glob over a benchmark's name without its clock and
// iteration parts ("Blur/ours/2"), <peer> a glob over the name segment of the
// twin it is paired with ("reference_threads", "reference*") or "-", and
// <goal> one of
//   ratio>=X      peer time / our time of every pairing the two globs match;
//   ms<=X         our time per iteration, in milliseconds, on the row's clock;
//   <counter>>=X  or <counter><=X, a user counter of the row (frames_per_second>=30).
// '#' starts a comment. A goal that matches no row of a full run is itself a
// miss: a renamed benchmark must not pass by going unseen.
#include <fnmatch.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qmbench {

struct Goal {
    enum class Kind { Ratio, Milliseconds, Counter };
    std::string row;
    std::string peer;
    Kind kind = Kind::Ratio;
    std::string counter;  // Kind::Counter only
    bool atLeast = true;  // false: at most
    double bound = 0;
    std::string text;  // as written, for the report
};

inline bool GlobMatches(const std::string& glob, const std::string& text)
{
    return fnmatch(glob.c_str(), text.c_str(), 0) == 0;
}

// Parses "<name>>=X" or "<name><=X"; false when the goal is malformed.
inline bool ParseGoalBound(const std::string& text, Goal& goal)
{
    size_t at = text.find(">=");
    goal.atLeast = at != std::string::npos;
    if (!goal.atLeast)
        at = text.find("<=");
    if (at == std::string::npos || at == 0)
        return false;
    const std::string name = text.substr(0, at);
    const std::string number = text.substr(at + 2);
    char* end = nullptr;
    goal.bound = std::strtod(number.c_str(), &end);
    if (number.empty() || end == nullptr || *end != '\0')
        return false;
    if (name == "ratio" && goal.atLeast)
        goal.kind = Goal::Kind::Ratio;
    else if (name == "ms" && !goal.atLeast)
        goal.kind = Goal::Kind::Milliseconds;
    else if (name != "ratio" && name != "ms") {
        goal.kind = Goal::Kind::Counter;
        goal.counter = name;
    } else
        return false;
    return true;
}

// The goals of one program. A line that cannot be read is an error, with
// its number in `error`, so that a typing slip never drops a goal silently.
inline bool ReadGoals(const std::string& path, const std::string& program, std::vector<Goal>& goals, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the goal table " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        std::string name, row, peer, bound, extra;
        if (!(fields >> name))
            continue;
        Goal goal;
        if (!(fields >> row >> peer >> bound) || (fields >> extra) || !ParseGoalBound(bound, goal)) {
            error = path + ":" + std::to_string(number) + ": not '<program> <row> <peer> <goal>'";
            return false;
        }
        if (name != program)
            continue;
        goal.row = row;
        goal.peer = peer;
        goal.text = bound;
        goals.push_back(goal);
    }
    return true;
}

}  // namespace qmbench
