/*
 * Builds two eight-bar loops and returns each as samples. Both lay a tune over a wrapping Track of
 * 64 eighth-note steps with melody, then go bar by bar adding bass, chord notes and drums to the
 * same Track. Layers are mixed by addition and one normalize call at the end sets the loudness, so
 * the gains matter only relative to each other. Sound that runs past the last bar lands on the
 * first, which keeps the repeat seamless.
 */
#include "tools/sounds/songs.h"

#include <array>
#include <stdexcept>
#include <string>

#include "tools/sounds/synth.h"

namespace snd {
namespace {

constexpr int kBars = 8;
constexpr int kStepsPerBar = 8;  // eighth notes

// One bar of accompaniment. The lengths in the bass line must add up to eight steps, because only
// the tunes go through check.
struct Bar {
    std::string bass;                  // the bar's bass line, as a melody
    std::array<std::string, 3> tones;  // the chord, low to high
};

// A bass that bounces between a root and its octave on every eighth.
std::string bounce(const std::string& low, const std::string& high) {
    std::string line;
    // Four pairs of one-step notes fill the eight steps of a bar. The trailing space is harmless,
    // as melody reads words split by whitespace.
    for (int i = 0; i < kStepsPerBar / 2; ++i) line += low + ":1 " + high + ":1 ";
    return line;
}

// Takes the step count returned by melody. A tune must add up to 8 * 8 = 64 steps, or it would no
// longer line up with the bars when the loop repeats.
void check(int steps, const char* what) {
    if (steps != kBars * kStepsPerBar)
        throw std::logic_error(std::string(what) + " does not fill the loop");
}

}  // namespace

std::vector<float> mainTheme(int rate) {
    constexpr double kStep = 60.0 / 128.0 / 2.0;  // 128 beats a minute
    // 64 steps of 0.234375 s make 15 s, which is 330750 samples at 22050 Hz.
    Track t(rate, kBars * kStepsPerBar * kStep, true);

    const char* tune =
        "E5:1 G5:1 C6:2 B5:1 G5:1 E5:2 "
        "D5:1 G5:1 B5:2 A5:1 G5:1 D5:2 "
        "C5:1 E5:1 A5:2 G5:1 E5:1 C5:1 E5:1 "
        "F5:1 A5:1 C6:2 A5:2 G5:2 "
        "E5:1 G5:1 C6:2 D6:1 C6:1 G5:2 "
        "B5:1 D6:1 B5:1 G5:1 A5:2 G5:2 "
        "A5:1 G5:1 F5:1 A5:1 G5:2 E5:2 "
        "D5:2 E5:1 F5:1 G5:2 -:2";
    Timbre marimba{.partials = {{1, 1.0}, {3, 0.1}, {4, 0.3}}, .partialDecay = 18};
    Envelope strike{.attack = 0.004, .decay = 0.3, .sustain = 0.0, .release = 0.06};
    check(melody(t, 0, kStep, tune, marimba, strike, 0.32f), "main tune");
    // The same tune an octave down and quieter, a beat late, as a soft echo.
    Timbre echo{.partials = {{0.5, 1.0}, {1.5, 0.1}}, .partialDecay = 12};
    // The tune's closing two-step rest makes room for the delay: its last note starts at step 60,
    // so the echo of it starts at step 62, still inside the loop.
    melody(t, 2 * kStep, kStep, tune, echo, strike, 0.07f);

    const std::array<Bar, kBars> bars = {{
        {"C3:2 G2:2 C3:2 G2:2", {"C4", "E4", "G4"}},
        {"G2:2 D3:2 G3:2 D3:2", {"B3", "D4", "G4"}},
        {"A2:2 E3:2 A3:2 E3:2", {"A3", "C4", "E4"}},
        {"F2:2 C3:2 F3:2 C3:2", {"A3", "C4", "F4"}},
        {"C3:2 G2:2 C3:2 E3:2", {"C4", "E4", "G4"}},
        {"G2:2 D3:2 G3:2 D3:2", {"B3", "D4", "G4"}},
        {"F2:2 C3:2 F3:2 A2:2", {"A3", "C4", "F4"}},
        {"G2:2 D3:2 G2:2 B2:2", {"B3", "D4", "G4"}},
    }};
    Timbre bass{.partials = {{1, 1.0}, {2, 0.35}, {3, 0.12}}, .partialDecay = 4};
    Envelope bassEnv{.attack = 0.008, .decay = 0.25, .sustain = 0.5, .release = 0.06};
    Timbre keys{.partials = {{1, 1.0}, {2, 0.3}, {3, 0.1}}, .partialDecay = 6};
    Envelope stab{.attack = 0.01, .decay = 0.15, .sustain = 0.2, .release = 0.08};
    // The fixed seed gives the same drums on every run. Snares and hats draw from this one stream
    // in turn, so reordering or adding hits changes the noise in all later ones.
    Noise noise(0x5eed);
    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& c = bars[static_cast<size_t>(bar)];
        double at = bar * kStepsPerBar * kStep;
        melody(t, at, kStep, c.bass, bass, bassEnv, 0.3f, 0.85);
        for (int off = 1; off < kStepsPerBar; off += 2)
            for (const auto& n : c.tones)
                tone(t,
                     {.start = at + off * kStep,
                      .held = 0.5 * kStep,
                      .freq = noteFreq(n),
                      .gain = 0.05f},
                     keys, stab);
        for (int s = 0; s < kStepsPerBar; ++s) {
            double when = at + s * kStep;
            if (s == 0 || s == 4) kick(t, when, 0.5f);
            bool fill = bar == kBars - 1 && s >= 5;  // a little roll into the repeat
            // In the last bar steps 5 and 7 get a quiet snare at 0.12, while step 6 keeps its
            // regular 0.18.
            if (s == 2 || s == 6 || fill) snare(t, when, fill && s != 6 ? 0.12f : 0.18f, noise);
            hat(t, when, s % 2 ? 0.07f : 0.04f, noise);
        }
    }
    normalize(t.s, 0.8f);
    return t.s;
}

std::vector<float> battleTheme(int rate) {
    constexpr double kStep = 60.0 / 150.0 / 2.0;  // 150 beats a minute
    Track t(rate, kBars * kStepsPerBar * kStep, true);

    const char* tune =
        "G5:1 B5:1 D6:1 B5:1 G5:1 D5:1 G5:2 "
        "A5:1 F#5:1 A5:1 D6:1 A5:2 F#5:2 "
        "G5:1 E5:1 G5:1 B5:1 E6:2 D6:1 B5:1 "
        "C6:1 B5:1 A5:1 G5:1 E5:2 G5:2 "
        "D6:1 D6:1 B5:1 D6:1 G6:2 D6:2 "
        "C6:1 A5:1 F#5:1 A5:1 D6:2 A5:2 "
        "E6:1 D6:1 C6:1 B5:1 A5:2 G5:1 A5:1 "
        "B5:1 A5:1 G5:1 F#5:1 A5:2 D5:2";
    Timbre lead{.partials = {{1, 1.0}, {2, 0.55}, {3, 0.3}, {4, 0.12}, {5, 0.15}, {6, 0.06}},
                .partialDecay = 3,
                .vibratoHz = 5.5,
                .vibratoSemitones = 0.08};
    Envelope leadEnv{.attack = 0.006, .decay = 0.12, .sustain = 0.55, .release = 0.05};
    // A one-step note is held 0.75 * 0.2 = 0.15 s and its 0.05 s release ends right at the next
    // step, so repeated notes stay separate.
    check(melody(t, 0, kStep, tune, lead, leadEnv, 0.22f, 0.75), "battle tune");

    const std::array<Bar, kBars> bars = {{
        {bounce("G2", "G3"), {"G4", "B4", "D5"}},
        {bounce("D2", "D3"), {"F#4", "A4", "D5"}},
        {bounce("E2", "E3"), {"E4", "G4", "B4"}},
        {bounce("C2", "C3"), {"E4", "G4", "C5"}},
        {bounce("G2", "G3"), {"G4", "B4", "D5"}},
        {bounce("D2", "D3"), {"F#4", "A4", "D5"}},
        {bounce("C2", "C3"), {"E4", "G4", "C5"}},
        {bounce("D2", "D3"), {"F#4", "A4", "D5"}},
    }};
    Timbre bass{.partials = {{1, 1.0}, {2, 0.5}, {3, 0.25}, {4, 0.1}}, .partialDecay = 8};
    Envelope pluck{.attack = 0.005, .decay = 0.1, .sustain = 0.3, .release = 0.04};
    Timbre bell{.partials = {{1, 1.0}, {2.76, 0.25}, {5.4, 0.08}}, .partialDecay = 25};
    Envelope ping{.attack = 0.003, .decay = 0.12, .sustain = 0.0, .release = 0.04};
    Noise noise(0xb122);
    const double sixteenth = kStep / 2;
    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& c = bars[static_cast<size_t>(bar)];
        double at = bar * kStepsPerBar * kStep;
        melody(t, at, kStep, c.bass, bass, pluck, 0.26f, 0.8);
        // Arpeggios up and down the chord in sixteenths.
        static constexpr std::array<int, 4> kUpDown = {0, 1, 2, 1};
        // Sixteen notes run four times through low, middle, high, middle, so neither end is struck
        // twice in a row. The factor 2 lifts them an octave above the written chord: A4 at 440 Hz
        // sounds at 880 Hz.
        for (int i = 0; i < 2 * kStepsPerBar; ++i)
            tone(t,
                 {.start = at + i * sixteenth,
                  .held = 0.6 * sixteenth,
                  .freq = 2 * noteFreq(c.tones[static_cast<size_t>(kUpDown[i % 4])]),
                  .gain = i % 4 == 0 ? 0.06f : 0.04f},
                 bell, ping);
        for (int s = 0; s < kStepsPerBar; ++s) {
            double when = at + s * kStep;
            if (s % 2 == 0) kick(t, when, 0.5f);
            bool fill = bar == kBars - 1 && s == 7;
            if (s == 2 || s == 6) snare(t, when, 0.2f, noise);
            // Step 7 has no regular snare, so these two hits, 0.1 s apart and growing louder,
            // stand alone before the repeat.
            if (fill) {
                snare(t, when, 0.12f, noise);
                snare(t, when + sixteenth, 0.15f, noise);
            }
            // Odd steps get a louder, longer hat on the step; even steps get a short, quiet one a
            // sixteenth late.
            hat(t, when + (s % 2 ? 0 : sixteenth), s % 2 ? 0.08f : 0.04f, noise,
                s % 2 ? 0.05 : 0.02);
        }
    }
    normalize(t.s, 0.8f);
    return t.s;
}

}  // namespace snd
