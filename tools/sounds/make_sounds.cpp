// Writes the game's sound clips to data/sounds (or the folder given as the only argument). The
// clips are synthesised here so that every one of them can be remade and tuned from source.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/sound_file.h"
#include "tools/sounds/songs.h"
#include "tools/sounds/synth.h"

#ifndef BUZZ_DATA_DIR
#define BUZZ_DATA_DIR "data"
#endif

namespace {

using namespace snd;

constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;  // mono at half rate keeps each loop well under a megabyte

// A soft pop: a short sine that drops in pitch, with a faint tick on top.
std::vector<float> button() {
    Track t(kEffectRate, 0.06, false);
    Timbre pop{.partials = {{1, 1.0}, {2, 0.15}}, .partialDecay = 40};
    Envelope env{.attack = 0.0015, .decay = 0.012, .sustain = 0.0, .release = 0.045};
    tone(
        t,
        {.start = 0, .held = 0.012, .freq = 1300, .gain = 1.0f, .glideTo = 520, .glideTime = 0.012},
        pop, env);
    Noise noise(7);
    Filter f;
    f.tune(3200, 1.2, t.rate);
    for (long i = 0; i < t.sampleOf(0.008); ++i) {
        double sec = static_cast<double>(i) / t.rate;
        f.run(noise.next());
        double level = std::min(1.0, sec / 0.0005) * (1.0 - sec / 0.008);
        t.add(i, static_cast<float>(0.25 * f.band * level));
    }
    normalize(t.s, 0.7f);
    return t.s;
}

// C major rising in bell tones, landing on a bright chord with a little sparkle over it.
std::vector<float> win() {
    Track t(kEffectRate, 1.2, false);
    Timbre bell{.partials = {{1, 1.0}, {2, 0.4}, {3, 0.15}, {4.2, 0.08}}, .partialDecay = 5};
    Envelope ring{.attack = 0.004, .decay = 0.35, .sustain = 0.0, .release = 0.08};
    const char* arpeggio[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i)
        tone(t, {.start = 0.09 * i, .held = 0.5, .freq = noteFreq(arpeggio[i]), .gain = 0.3f}, bell,
             ring);
    Timbre chord{.partials = {{1, 1.0}, {2, 0.3}, {3, 0.1}},
                 .partialDecay = 2,
                 .vibratoHz = 5.0,
                 .vibratoSemitones = 0.05};
    Envelope swell{.attack = 0.01, .decay = 0.45, .sustain = 0.25, .release = 0.25};
    for (const char* n : {"C5", "E6", "G5", "C6"})
        tone(t, {.start = 0.38, .held = 0.55, .freq = noteFreq(n), .gain = 0.18f}, chord, swell);
    Envelope glint{.attack = 0.002, .decay = 0.08, .sustain = 0.0, .release = 0.04};
    const char* sparkle[] = {"G6", "C7", "E7", "G7"};
    for (int i = 0; i < 4; ++i)
        tone(t,
             {.start = 0.42 + 0.06 * i, .held = 0.1, .freq = noteFreq(sparkle[i]), .gain = 0.08f},
             bell, glint);
    normalize(t.s, 0.8f);
    return t.s;
}

// Four falling notes on a buzzy horn through a filter that opens and closes on every note: the
// "wah, wah, wah, wah-aah" of a failed try, in a minor key.
std::vector<float> lose() {
    Track raw(kEffectRate, 1.2, false);
    Timbre horn{.partials = {}, .partialDecay = 0, .vibratoHz = 0, .vibratoSemitones = 0};
    for (int n = 1; n <= 14; ++n) horn.partials.push_back({static_cast<double>(n), 1.0 / n});
    Envelope env{.attack = 0.02, .decay = 0.3, .sustain = 0.8, .release = 0.05};
    struct Wah {
        const char* note;
        double start, held;
    };
    const Wah wahs[] = {
        {"A4", 0.0, 0.2}, {"G#4", 0.25, 0.2}, {"G4", 0.5, 0.2}, {"F#4", 0.75, 0.35}};
    for (const Wah& w : wahs) {
        Timbre t = horn;
        if (w.start > 0.7) t.vibratoHz = 6, t.vibratoSemitones = 0.25;  // the last one wobbles
        tone(raw, {.start = w.start, .held = w.held, .freq = noteFreq(w.note), .gain = 0.25f}, t,
             env);
    }
    Track out(kEffectRate, 1.2, false);
    Filter f;
    for (size_t i = 0; i < raw.s.size(); ++i) {
        double sec = static_cast<double>(i) / raw.rate;
        double open = 0;
        for (const Wah& w : wahs) {
            double span = w.held + env.release;
            double u = (sec - w.start) / span;
            if (u < 0 || u > 1) continue;
            // The long note gets two wahs.
            double cycles = w.held > 0.3 ? 2 : 1;
            open = std::max(open, std::sin(3.141592653589793 * std::fmod(u * cycles, 1.0)));
        }
        f.tune(300 + 1700 * open, 2.5, raw.rate);
        f.run(raw.s[i]);
        out.s[i] = f.low;
    }
    normalize(out.s, 0.75f);
    return out.s;
}

// The sound of the pen while a line is drawn: a low hum under a soft scribble that comes in
// strokes. Every part repeats a whole number of times a second, so the one-second loop has no
// seam.
std::vector<float> line() {
    const int n = kEffectRate;  // exactly one second
    std::vector<float> out(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        double sec = static_cast<double>(i) / kEffectRate;
        double swell = 0.85 + 0.15 * std::sin(kTau * 3 * sec);
        double hum = 0.25 * std::sin(kTau * 110 * sec) + 0.1 * std::sin(kTau * 220 * sec) +
                     0.04 * std::sin(kTau * 330 * sec);
        out[static_cast<size_t>(i)] = static_cast<float>(hum * swell);
    }
    std::vector<float> noise(static_cast<size_t>(n));
    Noise gen(42);
    for (float& v : noise) v = gen.next();
    // Run the filter over the noise twice and keep the second pass: by then its state at the
    // end of the loop is what it will be at the start, so the wrap is continuous.
    Filter f;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            double sec = static_cast<double>(i) / kEffectRate;
            f.tune(2400 + 700 * std::sin(kTau * 2 * sec), 1.5, kEffectRate);
            f.run(noise[static_cast<size_t>(i)]);
            if (pass == 0) continue;
            double stroke = std::pow(0.5 + 0.5 * std::sin(kTau * 5 * sec), 2.0);
            out[static_cast<size_t>(i)] += static_cast<float>(0.35 * f.band * (0.3 + 0.7 * stroke));
        }
    normalize(out, 0.35f);
    return out;
}

// A short dull thud: a falling low sine and a muffled knock.
std::vector<float> stick() {
    Track t(kEffectRate, 0.22, false);
    Timbre thump{.partials = {{1, 1.0}, {2, 0.2}}, .partialDecay = 30};
    Envelope env{.attack = 0.002, .decay = 0.06, .sustain = 0.0, .release = 0.12};
    tone(t, {.start = 0, .held = 0.09, .freq = 130, .gain = 1.0f, .glideTo = 55, .glideTime = 0.03},
         thump, env);
    Noise noise(99);
    Filter f;
    f.tune(700, 0.7, t.rate);
    for (long i = 0; i < t.sampleOf(0.05); ++i) {
        double sec = static_cast<double>(i) / t.rate;
        f.run(noise.next());
        double level = std::min(1.0, sec / 0.001) * std::exp(-sec / 0.012) * (1.0 - sec / 0.05);
        t.add(i, static_cast<float>(0.8 * f.low * level));
    }
    normalize(t.s, 0.8f);
    return t.s;
}

struct Clip {
    const char* file;
    int rate;
    std::function<std::vector<float>()> make;
};

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : std::string(BUZZ_DATA_DIR) + "/sounds";
    std::filesystem::create_directories(dir);
    const Clip clips[] = {
        {"btn.wav", kEffectRate, button},
        {"win.wav", kEffectRate, win},
        {"lose.wav", kEffectRate, lose},
        {"line.wav", kEffectRate, line},
        {"stick.wav", kEffectRate, stick},
        {"main_bgm.wav", kMusicRate, [] { return mainTheme(kMusicRate); }},
        {"battle_bgm.wav", kMusicRate, [] { return battleTheme(kMusicRate); }},
    };
    for (const Clip& c : clips) {
        std::vector<float> s = c.make();
        std::string path = (dir / c.file).string();
        if (!eng::soundfile::writeWavMono16(path, c.rate, s)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-16s %6.3f s  peak %.2f\n", c.file, static_cast<double>(s.size()) / c.rate,
                    static_cast<double>(peakOf(s)));
    }
    return 0;
}
