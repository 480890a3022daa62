#pragma once
// A small additive synthesiser for the game's clips: tones built from partials under an
// envelope, a few drums from filtered noise, and note names. Everything is deterministic, so the
// same build writes the same files.
#include <cstdint>
#include <string>
#include <vector>

namespace snd {

constexpr double kTau = 6.283185307179586;

/// A mono buffer. A looping one wraps what is written past its end back to the start, so notes
/// that ring over the loop point carry on seamlessly when the clip repeats.
struct Track {
    Track(int rate, double seconds, bool wrap);
    /// Adds `v` at sample `i` (wrapped, or dropped outside the buffer).
    void add(long i, float v);
    long sampleOf(double seconds) const;
    int rate;
    bool wrap;
    std::vector<float> s;
};

/// Attack, then exponential fall towards `sustain` with time constant `decay`, held for the
/// note's length, then a linear release to exactly zero.
struct Envelope {
    double attack = 0.005;
    double decay = 0.2;
    double sustain = 0.0;
    double release = 0.05;
    /// The level `t` seconds into a note held for `held` seconds.
    double at(double t, double held) const;
};

struct Partial {
    double ratio;  // of the fundamental
    double amp;
};

/// The colour of a tone: its partials, how much faster higher ones fade, and vibrato.
struct Timbre {
    std::vector<Partial> partials;
    double partialDecay = 0.0;  // extra fade per second for each partial above the first
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;
};

/// Frequency of a note named like "C5", "F#4" or "Bb3" (A4 = 440 Hz).
double noteFreq(const std::string& name);

/// One note; `glideTo` > 0 slides the pitch there exponentially with time constant `glideTime`.
struct Note {
    double start = 0;
    double held = 0.1;
    double freq = 440;
    float gain = 0.3f;
    double glideTo = 0;
    double glideTime = 0.05;
};
void tone(Track& t, const Note& n, const Timbre& timbre, const Envelope& env);

/// Plays "E5:1 G5:2 -:1 ..." (note or rest, then its length in steps) from `start`; each note is
/// held for `legato` of its length. Returns the number of steps the line lasts.
int melody(Track& t, double start, double step, const std::string& notes, const Timbre& timbre,
           const Envelope& env, float gain, double legato = 0.9);

/// A repeatable white noise source.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    /// The next sample in -1..1.
    float next();

  private:
    uint32_t state_;
};

/// A state-variable filter (stable up to the Nyquist frequency).
class Filter {
  public:
    /// Sets the corner or centre frequency and the resonance.
    void tune(double freq, double q, int rate);
    /// Runs one sample; read the outputs after.
    void run(float in);
    float low = 0, band = 0, high = 0;

  private:
    double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

void kick(Track& t, double start, float gain);
void snare(Track& t, double start, float gain, Noise& noise);
void hat(Track& t, double start, float gain, Noise& noise, double decay = 0.02);

/// Scales `s` so its loudest sample reaches `peak`.
void normalize(std::vector<float>& s, float peak);
/// The loudest absolute sample.
float peakOf(const std::vector<float>& s);

}  // namespace snd
