/*
 * Renders notes and drum hits as samples and mixes them into a Track. melody parses a note string
 * and calls tone for each note; tone shapes a sum of partials with Envelope::at, while the drums
 * use a sine, filtered noise or both. They all write through Track::add, which adds to what is
 * already there and decides what happens beyond the ends. Nothing is clipped on the way, so
 * normalize belongs after the last layer.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace snd {

Track::Track(int r, double seconds, bool w)
    : rate(r), wrap(w), s(static_cast<size_t>(std::lround(seconds * r)), 0.0f) {}

void Track::add(long i, float v) {
    long n = static_cast<long>(s.size());
    if (wrap) {
        // The remainder keeps the sign of i, hence the correction below: with 100 samples, 105
        // becomes 5 and -3 becomes 97.
        i %= n;
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    s[static_cast<size_t>(i)] += v;
}

long Track::sampleOf(double seconds) const {
    return std::lround(seconds * rate);
}

// Rises linearly to 1, then decays exponentially towards sustain. The release starts from the
// level reached at `held`, even in mid-attack, so there is no jump. With attack 0.005, decay 0.1,
// sustain 0.3 and held 0.16 that level is about 0.45, and halfway through the release it is half
// that.
double Envelope::at(double t, double held) const {
    auto before = [&](double u) {
        if (u < attack) return u / attack;
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < 0) return 0;
    if (t < held) return before(t);
    double r = t - held;
    if (r >= release) return 0;
    return before(held) * (1.0 - r / release);
}

double noteFreq(const std::string& name) {
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad note " + name);
    int semi = kSemis[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#')
        ++semi, ++at;
    else if (name[at] == 'b')
        --semi, ++at;
    int octave = std::stoi(name.substr(at));
    // Octaves change at C, and A4 gives 5 * 12 + 9 = 69, the 440 Hz reference. Accidentals may
    // cross the octave: B#3 gives 48 + 12 = 60, the same as C4.
    int midi = (octave + 1) * 12 + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void tone(Track& t, const Note& n, const Timbre& timbre, const Envelope& env) {
    long first = t.sampleOf(n.start);
    long count = static_cast<long>(std::ceil((n.held + env.release) * t.rate));
    std::vector<double> phase(timbre.partials.size(), 0.0);
    const double nyquistGuard = 0.45 * t.rate;
    for (long i = 0; i < count; ++i) {
        double sec = static_cast<double>(i) / t.rate;
        double level = env.at(sec, n.held);
        double f = n.freq;
        // glideTime is a time constant, not the full length of the slide: going from 1300 to 520
        // Hz, the pitch is still near 807 Hz after one glideTime.
        if (n.glideTo > 0) f = n.glideTo + (n.freq - n.glideTo) * std::exp(-sec / n.glideTime);
        if (timbre.vibratoHz > 0)
            f *= std::pow(2.0,
                          timbre.vibratoSemitones / 12.0 * std::sin(kTau * timbre.vibratoHz * sec));
        double v = 0;
        for (size_t p = 0; p < timbre.partials.size(); ++p) {
            const Partial& part = timbre.partials[p];
            double pf = f * part.ratio;
            // Phase is summed sample by sample because glide and vibrato change the frequency. It
            // advances even for a muted partial, so one that drops back under the limit continues
            // in step.
            phase[p] += kTau * pf / t.rate;
            if (pf >= nyquistGuard) continue;  // would fold back as a harsh alias
            // The fade depends on the position in the list, not on the ratio: the first partial
            // does not fade here, and later ones fade faster.
            double fade = std::exp(-timbre.partialDecay * static_cast<double>(p) * sec);
            v += part.amp * fade * std::sin(phase[p]);
        }
        t.add(first + i, static_cast<float>(v * level * n.gain));
    }
}

// Each word is a name and a length in steps, such as "C6:2", with "-" for a rest. legato shortens
// only the held time; the next note still starts on the grid. Returns the total steps, rests
// included.
int melody(Track& t, double start, double step, const std::string& notes, const Timbre& timbre,
           const Envelope& env, float gain, double legato) {
    std::istringstream in(notes);
    std::string word;
    int at = 0;
    while (in >> word) {
        size_t colon = word.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("bad step " + word);
        int len = std::stoi(word.substr(colon + 1));
        std::string name = word.substr(0, colon);
        if (name != "-") {
            Note n{.start = start + at * step,
                   .held = len * step * legato,
                   .freq = noteFreq(name),
                   .gain = gain};
            tone(t, n, timbre, env);
        }
        at += len;
    }
    return at;
}

// A xorshift generator. A state of zero would stay zero and give a constant -1 instead of noise.
float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

// Sets only the coefficients and leaves the filter's memory alone, so the cutoff can be moved
// between samples. It is capped just below half the rate, where the tangent would blow up.
void Filter::tune(double freq, double q, int rate) {
    g_ = std::tan(3.141592653589793 * std::min(freq, 0.49 * rate) / rate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

void Filter::run(float in) {
    double v3 = in - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    low = static_cast<float>(v2);
    band = static_cast<float>(v1);
    high = static_cast<float>(in - k_ * v1 - v2);
}

namespace {
// An exponential fade cut after `length`, with a short ramp so the cut makes no click.
double hitLevel(double sec, double tau, double length) {
    constexpr double kAttack = 0.001, kRamp = 0.01;
    double level = std::exp(-sec / tau);
    if (sec < kAttack) level *= sec / kAttack;
    // The last 10 ms fade to exactly zero; the max keeps the level from going negative past
    // `length`.
    if (sec > length - kRamp) level *= std::max(0.0, (length - sec) / kRamp);
    return level;
}
}  // namespace

void kick(Track& t, double start, float gain) {
    constexpr double kLength = 0.35;
    long first = t.sampleOf(start);
    double phase = 0;
    for (long i = 0; i < static_cast<long>(kLength * t.rate); ++i) {
        double sec = static_cast<double>(i) / t.rate;
        double f = 45.0 + 110.0 * std::exp(-sec / 0.035);
        phase += kTau * f / t.rate;
        t.add(first + i, static_cast<float>(gain * hitLevel(sec, 0.16, kLength) * std::sin(phase)));
    }
}

void snare(Track& t, double start, float gain, Noise& noise) {
    constexpr double kLength = 0.3;
    Filter f;
    f.tune(1800, 0.8, t.rate);
    long first = t.sampleOf(start);
    double phase = 0;
    for (long i = 0; i < static_cast<long>(kLength * t.rate); ++i) {
        double sec = static_cast<double>(i) / t.rate;
        f.run(noise.next());
        phase += kTau * 190.0 / t.rate;
        double body = 0.5 * std::sin(phase) * hitLevel(sec, 0.04, kLength);
        double rattle = 1.6 * f.band * hitLevel(sec, 0.08, kLength);
        t.add(first + i, static_cast<float>(gain * (body + rattle)));
    }
}

void hat(Track& t, double start, float gain, Noise& noise, double decay) {
    // After six decay times the level is down to about 0.25 percent, so little is lost by stopping
    // there.
    double length = decay * 6;
    Filter f;
    f.tune(std::min(7000.0, 0.4 * t.rate), 0.7, t.rate);
    long first = t.sampleOf(start);
    for (long i = 0; i < static_cast<long>(length * t.rate); ++i) {
        double sec = static_cast<double>(i) / t.rate;
        f.run(noise.next());
        t.add(first + i, static_cast<float>(gain * f.high * hitLevel(sec, decay, length)));
    }
}

float peakOf(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

void normalize(std::vector<float>& s, float peak) {
    float now = peakOf(s);
    // A silent or empty buffer has no peak to divide by and is left as it is.
    if (now <= 0) return;
    for (float& v : s) v *= peak / now;
}

}  // namespace snd
