#pragma once
// The two background loops, rendered as seamless loops of whole bars.
#include <vector>

namespace snd {

/// The menu music: an easy C major tune on a marimba over bass, off-beat chords and a light beat.
std::vector<float> mainTheme(int rate);
/// The round music: a quicker G major tune on a bright lead, driving bass, arpeggios and a
/// four-on-the-floor beat.
std::vector<float> battleTheme(int rate);

}  // namespace snd
