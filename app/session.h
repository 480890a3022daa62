#pragma once
// One run of the game: boot, the first scene, the frame loop with an optional script, the dump.
#include <vector>

#include "app/options.h"
#include "app/script.h"

/// Runs the game as the options say; returns the process exit code.
int runSession(const Options& opt, std::vector<ScriptAction> actions);
