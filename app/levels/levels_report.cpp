/*
 * Applies the pass rule to the counted runs of each level and lays the verdicts out as a text
 * table.
 */
#include "app/levels/levels_report.h"

#include <fmt/format.h>

int allowedFailures(int runs) {
    // Integer division rounds down: 19 runs allow no failure, 20 allow one, 40 allow two.
    return runs > 0 ? runs / 20 : 0;
}

bool reliable(int wins, int runs) {
    // Without the test for runs, 0 wins of 0 would pass. Of 20 runs, 19 wins are enough and 18 are
    // not.
    return runs > 0 && runs - wins <= allowedFailures(runs);
}

bool passes(const LevelVerdict& v) {
    return v.problem.empty() && reliable(v.solutionWins, v.solutionRuns) &&
           reliable(v.uselessLosses, v.uselessRuns);
}

std::string formatTable(const std::vector<LevelVerdict>& verdicts) {
    std::string out = fmt::format("{:<5} {:>5}  {:<16} {:<16} {}\n", "pack", "level",
                                  "solution wins", "useless loses", "result");
    int failed = 0;
    for (const LevelVerdict& v : verdicts) {
        bool ok = passes(v);
        if (!ok) ++failed;
        std::string wins = fmt::format("{} of {}", v.solutionWins, v.solutionRuns);
        std::string loses = fmt::format("{} of {}", v.uselessLosses, v.uselessRuns);
        out += fmt::format("{:<5} {:>5}  {:<16} {:<16} {}", v.pack, v.level, wins, loses,
                           ok ? "PASS" : "FAIL");
        if (!v.problem.empty()) out += " (" + v.problem + ")";
        out += "\n";
    }
    out += fmt::format("{} levels checked, {} failing\n", verdicts.size(), failed);
    return out;
}
