#pragma once
// One attempt at a level: a fresh engine and game, the level started through the stamina gate,
// one line drawn as pointer input, then frames until the round decides.
#include <string>

#include "app/levels/levels_lines.h"

struct AttemptSetup {
    int pack = 0;
    int level = 1;
    DrawnLine line;
    unsigned long long seed = 1;
    /// Draw the frames off screen and write the frame at `pictureAt` seconds of battle to
    /// `picture` (an empty name draws nothing).
    std::string picture;
    double pictureAt = 0.5;
    int width = 750, height = 1334;
};

struct AttemptResult {
    enum class Outcome { Won, Lost, Undecided };
    Outcome outcome = Outcome::Undecided;
    /// The line was finished and started the battle.
    bool battleStarted = false;
    /// The most bees seen in the level at once.
    int mostBees = 0;
    /// Game seconds from the battle start to the result (or to giving up).
    double battleSeconds = 0;
    /// Set when the attempt could not be run (start-up failed, the picture was not written).
    std::string problem;
};

/// Battle seconds after which an attempt without a result counts as undecided.
inline constexpr double kBattleLimit = 13.0;

/// Plays one attempt in its own engine and game.
AttemptResult runAttempt(const AttemptSetup& setup);
