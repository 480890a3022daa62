#pragma once
// The verdicts of the level check and the table it prints. Kept apart from the game so the
// pass rule can be tested on plain numbers.
#include <string>
#include <vector>

/// What the check saw for one level over all its seeds.
struct LevelVerdict {
    int pack = 0;
    int level = 0;
    int solutionWins = 0;
    int solutionRuns = 0;
    int uselessLosses = 0;
    int uselessRuns = 0;
    /// Why a level could not be checked at all (no solution file, ...); empty when it was.
    std::string problem;
};

/// Failures a level may have in `runs` attempts: one in twenty, rounded down.
int allowedFailures(int runs);
/// Whether `wins` of `runs` is reliable enough.
bool reliable(int wins, int runs);
/// A level passes when it was checked and both its lines behave reliably.
bool passes(const LevelVerdict& v);
/// The table: one header, one line per level, then a summary line.
std::string formatTable(const std::vector<LevelVerdict>& verdicts);
