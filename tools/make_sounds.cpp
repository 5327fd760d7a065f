// Makes the game's placeholder sounds: every file of the named-sound table in
// World/Sounds, the menu song where data/Game.ini's "Menu Music" names it, a
// looping wind ambiance as "Sounds/Wind.ogg" in each world folder that Game.ini
// names ("Default World", "Tutorial World"), and for the default world the
// songs of its playlists and queues ("Music/Salt Road.ogg", "Music/Ember
// Hollow.ogg", "Music/Arrival.ogg": stereo, 30 to 40 seconds, played once) and
// three more ambiance loops ("Sounds/Water.ogg", "Sounds/Birds.ogg",
// "Sounds/Cave.ogg"), whose ends join their starts. Short, distinct
// tones and noises at 44.1 kHz: mono for the gameplay sounds (they are panned),
// stereo for the menu sounds, "Hurt" as Ogg Vorbis, and "Complete Erase" long
// enough (over 524288 bytes) to be streamed. All noise comes from a fixed
// generator, so every run writes the same bytes.
//
// Usage: make_sounds <game dir> <source dir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "audio/sound_table.h"
#include "core/ini_text.h"
#include "core/platform.h"
#include "sound_files.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A fixed linear congruential generator: white noise in [-1, 1).
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed) {}
    double next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

// One-pole low-pass filter with a cut-off in Hz.
struct LowPass {
    double a;
    double y = 0.0;
    explicit LowPass(double cutoff) : a(1.0 - std::exp(-2.0 * kPi * cutoff / kRate)) {}
    double step(double x) { return y += a * (x - y); }
};

int16_t to_sample(double v) {
    v = std::max(-1.0, std::min(1.0, v));
    return static_cast<int16_t>(std::lround(v * 32000.0));
}

// Renders seconds of mono sound from f(t, i).
std::vector<int16_t> mono(double seconds, const std::function<double(double, int)>& f) {
    const int n = static_cast<int>(seconds * kRate);
    std::vector<int16_t> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        out[static_cast<size_t>(i)] = to_sample(f(static_cast<double>(i) / kRate, i));
    }
    return out;
}

// Renders stereo sound from a mono signal spread with a slight width.
std::vector<int16_t> stereo(double seconds, const std::function<double(double, int)>& left,
                            const std::function<double(double, int)>& right) {
    const int n = static_cast<int>(seconds * kRate);
    std::vector<int16_t> out(static_cast<size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[static_cast<size_t>(i) * 2] = to_sample(left(t, i));
        out[static_cast<size_t>(i) * 2 + 1] = to_sample(right(t, i));
    }
    return out;
}

// Fast attack, exponential decay.
double strike(double t, double attack, double decay) {
    const double rise = t < attack ? t / attack : 1.0;
    return rise * std::exp(-t / decay);
}

std::vector<int16_t> footstep_dirt(int variant) {
    Noise noise(1000u + static_cast<uint32_t>(variant) * 7919u);
    LowPass grit(1800.0 + 260.0 * variant);
    LowPass body(400.0);
    const double thump = 70.0 + 6.0 * variant;
    const double length = 0.16 + 0.01 * (variant % 4);
    return mono(length, [&](double t, int) {
        const double n = noise.next();
        const double crunch = grit.step(n) - 0.5 * body.step(n);
        return 0.9 * crunch * strike(t, 0.004, 0.03 + 0.004 * (variant % 3)) +
               0.5 * std::sin(2 * kPi * thump * t) * strike(t, 0.003, 0.04);
    });
}

std::vector<int16_t> footstep_underwater(int variant) {
    Noise noise(5000u + static_cast<uint32_t>(variant) * 104729u);
    LowPass muffle(300.0 + 60.0 * variant);
    LowPass muffle2(300.0 + 60.0 * variant);
    const double thump = 50.0 + 8.0 * variant;
    return mono(0.3, [&](double t, int) {
        const double n = muffle2.step(muffle.step(noise.next()));
        return 2.2 * n * strike(t, 0.01, 0.08) +
               0.6 * std::sin(2 * kPi * thump * t) * strike(t, 0.008, 0.09);
    });
}

std::vector<int16_t> splash(bool up) {
    Noise noise(up ? 777u : 888u);
    LowPass low(1.0);
    double phase = 0.0;
    return mono(0.7, [&](double t, int) {
        // The filter opens or closes over the sound: a rising or falling swish.
        const double sweep = up ? 500.0 + 5000.0 * t : 5500.0 - 6000.0 * t;
        low.a = 1.0 - std::exp(-2.0 * kPi * std::max(200.0, sweep) / kRate);
        const double swish = low.step(noise.next());
        phase += 2 * kPi * (300.0 + 400.0 * std::fabs(std::sin(40.0 * t))) / kRate;
        const double bubbles = 0.15 * std::sin(phase) * strike(t, 0.05, 0.2);
        return (up ? 1.4 : 0.8) * swish * strike(t, 0.02, 0.22) + bubbles;
    });
}

std::vector<int16_t> hurt() {
    Noise noise(4242u);
    double phase = 0.0;
    return mono(0.45, [&](double t, int) {
        phase += 2 * kPi * (440.0 - 380.0 * t) / kRate;
        const double tone =
            std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase);
        return 0.45 * tone * strike(t, 0.005, 0.18) + 0.15 * noise.next() * strike(t, 0.002, 0.04);
    });
}

std::vector<int16_t> exploder_appear() {
    double phase = 0.0;
    return mono(0.9, [&](double t, int) {
        phase += 2 * kPi * (200.0 + 800.0 * t * t) / kRate;
        const double tremolo = 0.6 + 0.4 * std::sin(2 * kPi * 14.0 * t);
        const double fade = std::min(1.0, t / 0.05) * std::min(1.0, (0.9 - t) / 0.15);
        return 0.5 * std::sin(phase) * tremolo * fade;
    });
}

std::vector<int16_t> exploder_attack() {
    Noise noise(31337u);
    LowPass low(2500.0);
    return mono(0.8, [&](double t, int) {
        const double blast = low.step(noise.next()) * strike(t, 0.002, 0.12);
        const double boom = std::sin(2 * kPi * (55.0 - 20.0 * t) * t) * strike(t, 0.004, 0.25);
        return 0.8 * blast + 0.6 * boom;
    });
}

std::vector<int16_t> move_cursor() {
    auto blip = [](double t, int) {
        return 0.35 * std::sin(2 * kPi * 880.0 * t) * strike(t, 0.002, 0.02);
    };
    return stereo(0.07, blip, blip);
}

std::vector<int16_t> select_chime() {
    auto chime = [](double t, int) {
        const double first = std::sin(2 * kPi * 660.0 * t) * strike(t, 0.003, 0.06);
        const double second =
            t < 0.08 ? 0.0 : std::sin(2 * kPi * 990.0 * (t - 0.08)) * strike(t - 0.08, 0.003, 0.08);
        return 0.35 * (first + second);
    };
    return stereo(0.3, chime, chime);
}

std::vector<int16_t> erase_buzz() {
    double phase_l = 0.0, phase_r = 0.0;
    auto buzz = [](double& phase, double detune) {
        return [&phase, detune](double t, int) {
            phase += 2 * kPi * (150.0 + 250.0 * t / 1.3) * detune / kRate;
            const double square =
                std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
            const double fade = std::min(1.0, t / 0.03) * std::min(1.0, (1.3 - t) / 0.05);
            return 0.3 * square * fade;
        };
    };
    return stereo(1.3, buzz(phase_l, 1.0), buzz(phase_r, 1.004));
}

std::vector<int16_t> complete_erase() {
    // A slow major arpeggio that rings out: 3.6 s of stereo, so the file is
    // larger than the streaming threshold.
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    auto ring = [&notes](double spread) {
        return [&notes, spread](double t, int) {
            double v = 0.0;
            for (int k = 0; k < 4; ++k) {
                const double start = 0.12 * k;
                if (t >= start) {
                    v += std::sin(2 * kPi * notes[k] * spread * (t - start)) *
                         strike(t - start, 0.004, 0.9);
                }
            }
            return 0.2 * v * std::min(1.0, (3.6 - t) / 0.3);
        };
    };
    return stereo(3.6, ring(1.0), ring(1.002));
}

// A calm loopable tune: 16 bars of 1 s over a pad, every note ending inside the
// loop so the end joins the start.
std::vector<int16_t> menu_theme() {
    const double bass[] = {110.0, 87.31, 130.81, 98.0};
    const int melody[] = {0, 4, 7, 11, 12, 11, 7, 4, 2, 5, 9, 12, 14, 12, 9, 5};
    const double seconds = 16.0;
    auto voice = [&](double spread) {
        return [&, spread](double t, int) {
            const int bar = static_cast<int>(t);
            const double in_bar = t - bar;
            const double root = bass[(bar / 4) % 4];
            double v = 0.25 * std::sin(2 * kPi * root * spread * t) *
                       (0.7 + 0.3 * std::sin(2 * kPi * t / seconds));
            for (int step = 0; step < 4; ++step) {
                const double start = step * 0.25;
                if (in_bar >= start) {
                    const int semitone = melody[(bar * 4 + step) % 16];
                    const double f = 440.0 * std::pow(2.0, semitone / 12.0) * spread;
                    const double env = strike(in_bar - start, 0.01, 0.09);
                    v += 0.18 * std::sin(2 * kPi * f * (in_bar - start)) * env;
                }
            }
            return v * std::min(1.0, (1.0 - in_bar) / 0.01);
        };
    };
    return stereo(seconds, voice(1.0), voice(1.003));
}

// Eight seconds of wind: low-passed noise swelling twice per loop, its tail
// cross-faded into its head so the loop has no seam.
std::vector<int16_t> wind_ambiance() {
    const int n = 8 * kRate;
    const int fade = kRate / 2;
    std::vector<double> left(static_cast<size_t>(n + fade)), right(left.size());
    Noise noise_l(2024u), noise_r(4048u);
    LowPass l1(500.0), l2(500.0), r1(520.0), r2(520.0);
    for (int i = 0; i < n + fade; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = 0.6 + 0.4 * std::sin(2 * kPi * 2.0 * t / 8.0);
        left[static_cast<size_t>(i)] = 3.0 * l2.step(l1.step(noise_l.next())) * swell;
        right[static_cast<size_t>(i)] = 3.0 * r2.step(r1.step(noise_r.next())) * swell;
    }
    std::vector<int16_t> out(static_cast<size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        double l = left[static_cast<size_t>(i)];
        double r = right[static_cast<size_t>(i)];
        if (i < fade) {
            const double w = static_cast<double>(i) / fade;
            const double a = std::sqrt(w), b = std::sqrt(1.0 - w);
            l = l * a + left[static_cast<size_t>(n + i)] * b;
            r = r * a + right[static_cast<size_t>(n + i)] * b;
        }
        out[static_cast<size_t>(i) * 2] = to_sample(l);
        out[static_cast<size_t>(i) * 2 + 1] = to_sample(r);
    }
    return out;
}

// Cross-fades the last `fade` frames of a stereo render of n + fade frames
// into its first, so the n frames kept loop without a seam.
std::vector<int16_t> seamless(const std::vector<double>& left, const std::vector<double>& right,
                              int n, int fade) {
    std::vector<int16_t> out(static_cast<size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        double l = left[static_cast<size_t>(i)];
        double r = right[static_cast<size_t>(i)];
        if (i < fade) {
            const double w = static_cast<double>(i) / fade;
            const double a = std::sqrt(w), b = std::sqrt(1.0 - w);
            l = l * a + left[static_cast<size_t>(n + i)] * b;
            r = r * a + right[static_cast<size_t>(n + i)] * b;
        }
        out[static_cast<size_t>(i) * 2] = to_sample(l);
        out[static_cast<size_t>(i) * 2 + 1] = to_sample(r);
    }
    return out;
}

// An ambiance loop of `seconds`: f(t, side) for side 0 (left) and 1 (right),
// rendered half a second past the end and folded back by seamless.
std::vector<int16_t> ambiance_loop(double seconds, const std::function<double(double, int)>& f) {
    const int n = static_cast<int>(seconds * kRate);
    const int fade = kRate / 2;
    std::vector<double> left(static_cast<size_t>(n + fade)), right(left.size());
    for (int i = 0; i < n + fade; ++i) {
        const double t = static_cast<double>(i) / kRate;
        left[static_cast<size_t>(i)] = f(t, 0);
        right[static_cast<size_t>(i)] = f(t, 1);
    }
    return seamless(left, right, n, fade);
}

// Running water: band-passed noise with a slow, uneven gurgle.
std::vector<int16_t> water_ambiance() {
    Noise noise[2] = {Noise(3031u), Noise(6067u)};
    LowPass high[2] = {LowPass(2400.0), LowPass(2500.0)};
    LowPass low[2] = {LowPass(300.0), LowPass(320.0)};
    return ambiance_loop(8.0, [&](double t, int side) {
        const double n = noise[side].next();
        const double band = high[side].step(n) - low[side].step(n);
        const double gurgle =
            0.7 + 0.2 * std::sin(2 * kPi * 0.75 * t + side) + 0.1 * std::sin(2 * kPi * 3.0 * t);
        return 1.6 * band * gurgle;
    });
}

// Birds: short chirps, rising and falling, scattered from a fixed draw over a
// faint leaf rustle.
std::vector<int16_t> birds_ambiance() {
    struct Chirp {
        double start, pitch, sweep, pan;
    };
    Noise draw(9001u);
    std::vector<Chirp> chirps;
    for (double at = 0.2; at < 8.4; at += 0.25 + 0.5 * (draw.next() + 1.0)) {
        chirps.push_back(
            {at, 2600.0 + 900.0 * draw.next(), 1500.0 * draw.next(), 0.5 + 0.4 * draw.next()});
    }
    Noise rustle[2] = {Noise(77u), Noise(78u)};
    LowPass soft[2] = {LowPass(900.0), LowPass(950.0)};
    return ambiance_loop(8.0, [&](double t, int side) {
        double v = 0.25 * soft[side].step(rustle[side].next());
        for (const Chirp& c : chirps) {
            const double u = t - c.start;
            if (u >= 0.0 && u < 0.12) {
                const double gain = side == 0 ? 1.0 - c.pan : c.pan;
                const double phase = 2 * kPi * (c.pitch * u + 0.5 * c.sweep * u * u / 0.12);
                v += 0.3 * gain * std::sin(phase) * std::sin(kPi * u / 0.12);
            }
        }
        return v;
    });
}

// A cave: a low drone whose partials complete whole cycles in the loop, with
// a few echoing drips.
std::vector<int16_t> cave_ambiance() {
    const double seconds = 8.0;
    const double drips[] = {0.9, 2.7, 4.1, 6.3, 7.4};
    Noise air(5150u);
    LowPass hush(200.0);
    return ambiance_loop(seconds, [&](double t, int side) {
        double v =
            0.18 * std::sin(2 * kPi * 55.0 * t) + 0.1 * std::sin(2 * kPi * 82.5 * t + side) *
                                                      (0.6 + 0.4 * std::sin(2 * kPi * t / seconds));
        if (side == 0) {
            v += 0.8 * hush.step(air.next());
        }
        const double local = std::fmod(t, seconds);
        for (double d : drips) {
            for (int echo = 0; echo < 3; ++echo) {
                const double u = local - d - 0.18 * echo;
                if (u >= 0.0 && u < 0.25) {
                    const double pitch = 1400.0 - 900.0 * u;
                    v += 0.3 * std::pow(0.45, echo) * std::sin(2 * kPi * pitch * u) *
                         std::exp(-u / 0.04) * (echo % 2 == side ? 1.0 : 0.6);
                }
            }
        }
        return v;
    });
}

// A song: a chord progression over a steady pulse, a bass, a soft pad and a
// melody drawn from the scale by a fixed generator, with a fade at each end
// (songs play once between silences).
struct SongRecipe {
    uint32_t seed;
    double seconds;
    double root;        // Hz of the key's root
    double beat;        // seconds per beat
    const int* scale;   // semitones of the mode, 7 entries
    const int* chords;  // scale degrees of the chords, 4 entries, one per bar
};

std::vector<int16_t> song(const SongRecipe& r) {
    Noise draw(r.seed);
    const int beats = static_cast<int>(r.seconds / r.beat);
    std::vector<int> melody(static_cast<size_t>(beats) * 2);
    int degree = 7;
    for (int& note : melody) {
        degree =
            std::max(3, std::min(13, degree + static_cast<int>(std::lround(2.0 * draw.next()))));
        note = draw.next() > 0.7 ? -1 : degree;  // some eighths rest
    }
    auto semitone = [&](int d) { return r.scale[d % 7] + 12 * (d / 7); };
    auto hz = [&](int semis) { return r.root * std::pow(2.0, semis / 12.0); };
    auto voice = [&](double spread) {
        return [&, spread](double t, int) {
            const int beat = static_cast<int>(t / r.beat);
            const int chord = r.chords[(beat / 4) % 4];
            const double in_beat = t - beat * r.beat;
            double v = 0.0;
            // Bass on every beat, the chord's root.
            v += 0.22 * std::sin(2 * kPi * hz(semitone(chord) - 12) * spread * in_beat) *
                 strike(in_beat, 0.01, 0.35);
            // Pad: the chord's three notes, swelling over each bar.
            const double bar_phase = std::fmod(t, 4 * r.beat) / (4 * r.beat);
            for (int k = 0; k < 3; ++k) {
                v += 0.06 * std::sin(2 * kPi * hz(semitone(chord + 2 * k)) * spread * t) *
                     std::sin(kPi * bar_phase);
            }
            // Melody in eighths.
            const int eighth = static_cast<int>(t / (r.beat / 2));
            if (eighth < static_cast<int>(melody.size()) &&
                melody[static_cast<size_t>(eighth)] >= 0) {
                const double u = t - eighth * r.beat / 2;
                v += 0.2 *
                     std::sin(2 * kPi * hz(semitone(melody[static_cast<size_t>(eighth)])) * spread *
                              u) *
                     strike(u, 0.008, 0.18);
            }
            const double fade = std::min({1.0, t / 2.0, (r.seconds - t) / 3.0});
            return v * std::max(0.0, fade);
        };
    };
    return stereo(r.seconds, voice(1.0), voice(1.002));
}

constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDorian[] = {0, 2, 3, 5, 7, 9, 10};
constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kWandering[] = {0, 5, 3, 4};
constexpr int kHollow[] = {0, 3, 5, 4};
constexpr int kWelcome[] = {0, 4, 5, 3};

// The demo world's songs, by their file names in the world folder.
struct WorldSong {
    const char* file;
    SongRecipe recipe;
};
const WorldSong kWorldSongs[] = {
    {"Music/Salt Road.ogg", {0x51A7u, 32.0, 196.0, 0.5, kDorian, kWandering}},
    {"Music/Ember Hollow.ogg", {0xE3B3u, 36.0, 174.61, 0.6, kMinor, kHollow}},
    {"Music/Arrival.ogg", {0xA441u, 30.0, 220.0, 0.45, kMajor, kWelcome}},
};

bool make_named(const std::string& folder, const NamedSound& row, int serial) {
    const std::string name = row.name;
    const std::string path = folder + "/" + row.file;
    if (name == "Hurt") {
        return sound_files::write_ogg(path, hurt(), 1, kRate, serial);
    }
    std::vector<int16_t> samples;
    int channels = 1;
    const std::string dirt = "Footstep Dirt ";
    const std::string underwater = "Footstep Underwater ";
    if (name.rfind(dirt, 0) == 0) {
        samples = footstep_dirt(name[dirt.size()] - 'A');
    } else if (name.rfind(underwater, 0) == 0) {
        samples = footstep_underwater(name[underwater.size()] - 'A');
    } else if (name == "Splash Up" || name == "Splash Down") {
        samples = splash(name == "Splash Up");
    } else if (name == "Exploder Appear") {
        samples = exploder_appear();
    } else if (name == "Exploder Attack") {
        samples = exploder_attack();
    } else if (name == "Move Cursor") {
        samples = move_cursor();
        channels = 2;
    } else if (name == "Select") {
        samples = select_chime();
        channels = 2;
    } else if (name == "Erase") {
        samples = erase_buzz();
        channels = 2;
    } else if (name == "Complete Erase") {
        samples = complete_erase();
        channels = 2;
    } else {
        std::fprintf(stderr, "make_sounds: no recipe for '%s'\n", row.name);
        return false;
    }
    return sound_files::write_wav(path, samples, channels, kRate);
}

// The "General" items of the authored Game.ini.
IniGroup read_game_settings(const std::string& source) {
    IniGroup general;
    parse_ini_file(
        source + "/data/Game.ini",
        [](void* user, std::string_view group, std::string_view item, std::string_view value) {
            if (group == "General") {
                static_cast<IniGroup*>(user)->emplace(std::string(item), std::string(value));
            }
            return 1;
        },
        &general);
    return general;
}

// A folder that cannot be made shows as a failed write.
bool write_ogg_at(const std::string& path, const std::vector<int16_t>& samples, int serial) {
    ensure_parent_directory(path);
    return sound_files::write_ogg(path, samples, 2, kRate, serial);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_sounds <game dir> <source dir>\n");
        return 2;
    }
    const std::string game = argv[1];
    const std::string sounds = game + "/World/Sounds";
    if (!create_directories(sounds)) {
        std::fprintf(stderr, "make_sounds: cannot create %s\n", sounds.c_str());
        return 1;
    }
    const IniGroup settings = read_game_settings(argv[2]);
    bool ok = true;
    int serial = 0x5A17;
    for (const NamedSound& row : named_sound_table) {
        ok = make_named(sounds, row, serial++) && ok;
    }
    auto setting = [&settings](const char* key) {
        auto found = settings.find(key);
        return found == settings.end() ? std::string() : convert_path(found->second);
    };
    if (const std::string song = setting("Menu Music"); !song.empty()) {
        ok = write_ogg_at(game + "/" + song, menu_theme(), 0x5A40) && ok;
    }
    for (const char* key : {"Default World", "Tutorial World"}) {
        if (const std::string world = setting(key); !world.empty()) {
            ok = write_ogg_at(game + "/" + world + "/Sounds/Wind.ogg", wind_ambiance(), 0x5A41) &&
                 ok;
        }
    }
    if (const std::string world = setting("Default World"); !world.empty()) {
        const std::string folder = game + "/" + world + "/";
        ok = write_ogg_at(folder + "Sounds/Water.ogg", water_ambiance(), 0x5A42) && ok;
        ok = write_ogg_at(folder + "Sounds/Birds.ogg", birds_ambiance(), 0x5A43) && ok;
        ok = write_ogg_at(folder + "Sounds/Cave.ogg", cave_ambiance(), 0x5A44) && ok;
        int serial = 0x5A50;
        for (const WorldSong& world_song : kWorldSongs) {
            ok = write_ogg_at(folder + world_song.file, song(world_song.recipe), serial++) && ok;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "make_sounds: could not write every sound\n");
        return 1;
    }
    return 0;
}
