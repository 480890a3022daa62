#pragma once
// The scene the app opens on: the splash with the progress bar, the privacy-terms panel over it
// and the privacy-policy page behind the panel's link.
#include <string>

#include "engine/core/engine.h"

/// The loading scene's name.
inline constexpr const char* kLoadingSceneName = "LoadScene";

/// Builds the loading scene (one step: it is entered at once, never in the background). The
/// terms panel shows unless the store already holds the player's consent.
void LoadingScene_build(eng::SceneBuild& build);

/// The privacy-policy text the page shows (data/Data/privacy.txt); empty, logged, when missing.
std::string privacyPolicyText();
