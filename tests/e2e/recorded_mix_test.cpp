// What the real program sounds like on a short walk, recorded by OpenAL
// Soft's wave backend (chosen through the program's environment only). A
// small world of two maps side by side: the alchemist starts at the west edge
// of the east map, which has no ambiance and no playlist; the west map turns
// the world's one ambiance channel, a steady 3 kHz hum, up to 80. The walk:
// stand still for two seconds, then hold Left across the edge and on into the
// west map. In the recording, after the menu's music: silence until the first
// step, that step louder on the left (the alchemist is at the left edge of the
// screen), then on the west map, entered at its right edge, steps louder on
// the right and the hum rising from nothing to its level over about a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>
#include <thread>

#include "audio/audio_fixtures.h"
#include "support/running_game.h"
#include "support/temp_dir.h"
#include "support/wave_recording.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWorldFolder = "Worlds/Mix Walk";

// The hum: a whole number of periods in its one-second loop and in each
// measuring window, so neither the seam nor the window edges leave a trace.
constexpr double kHumHz = 3000.0;
constexpr double kHumAmplitude = 10000.0;
// Its heard level on the west map: the map's volume 80 at the player's
// ambiance volume 80.
constexpr double kHumHeard = kHumAmplitude * 0.80 * 0.80;
constexpr size_t kWindow = kRecordingRate / 50;  // 20 ms

// A frame of the recording as seconds.
double seconds(size_t frame) {
    return static_cast<double>(frame) / kRecordingRate;
}

std::string map_rows(const std::string& open_row, const std::string& ground_row) {
    std::string rows;
    for (int r = 0; r < 16; ++r) {
        rows += std::to_string(r) + "=" + (r < 13 ? open_row : ground_row) + "\n";
    }
    return rows;
}

// Writes the two-map world into the game's copy and makes it the one the
// menu plays.
void write_world(const RunningGame& game) {
    const fs::path world = fs::path(game.folder()) / kWorldFolder;
    fs::create_directories(world / "Levels");
    fs::create_directories(world / "Sounds");
    fs::copy(fs::path(SALT_SOURCE_DIR) / "tests/fixtures/alchemist_world/Settings",
             world / "Settings", fs::copy_options::recursive);
    std::ofstream(world / "World.ini", std::ios::binary) << "[World]\nTitle=Mix Walk\n"
                                                            "Author=Salt Tests\n"
                                                            "[Level Data]\n0=Levels/Walk.ini\n"
                                                            "[Ambiance]\nChannel 1=Sounds/Hum.wav\n"
                                                            "[Hum Near]\nVolume=80\n";
    // East: open to the west, a wall on the east; no ambiance, no playlist.
    // West: a wall on the west, open to the east; the hum at 80.
    const std::string ground(25, '#');
    std::ofstream(world / "Levels/Walk.ini", std::ios::binary)
        << "[1,0]\n"
        << map_rows("|" + std::string(24, ' ') + "#", "|" + ground) << "Text=East\n"
        << "[0,0]\n"
        << map_rows("|#" + std::string(23, ' ') + ".", "|" + ground)
        << "Text=West\nChannel 1=Hum Near\n";
    // On the floor of the east map, one cell in from its west edge.
    std::ofstream(world / "Settings/Default Savegame.ini", std::ios::binary)
        << "[Position]\nX Map=1\nY Map=0\nX=1\nY=12\nDirection=1\n[Player]\n";
    std::ofstream(world / "Sounds/Hum.wav", std::ios::binary) << audio_fixtures::wav(
        audio_fixtures::tone(1.0, 2, kRecordingRate, kHumHz, kHumAmplitude), 2, kRecordingRate);

    const std::string ini = game.folder() + "/Game.ini";
    const std::string settings = read_file_bytes(ini);
    std::ofstream(ini, std::ios::binary | std::ios::trunc)
        << std::regex_replace(settings, std::regex("Default World *=[^\n]*"),
                              std::string("Default World = ") + kWorldFolder);
}

// The hum's amplitude in the window of frames from `first`, from the middle
// of the two sides.
double hum_level(const std::vector<int16_t>& s, size_t first) {
    std::complex<double> sum = 0;
    for (size_t f = first; f < first + kWindow && f * 2 + 1 < s.size(); ++f) {
        const double middle = (s[f * 2] + s[f * 2 + 1]) / 2.0;
        const double phase =
            2 * std::numbers::pi * kHumHz * static_cast<double>(f) / kRecordingRate;
        sum += middle * std::polar(1.0, -phase);
    }
    return 2.0 * std::abs(sum) / kWindow;
}

// The level of what differs between the sides in the window from `first`.
double side_difference(const std::vector<int16_t>& s, size_t first) {
    double sum = 0;
    for (size_t f = first; f < first + kWindow && f * 2 + 1 < s.size(); ++f) {
        const double d = s[f * 2] - s[f * 2 + 1];
        sum += d * d;
    }
    return std::sqrt(sum / kWindow);
}

// Left over right level of a panned sound in frames [first, end), with
// whatever is the same on both sides (the hum) taken out: that part cancels
// from L - R, and, not moving with the sound, from L^2 - R^2 on average. For
// a sound s at gains l and r, (L^2 - R^2) / (L - R)^2 = (l + r) / (l - r).
double left_over_right(const std::vector<int16_t>& s, size_t first, size_t end) {
    double squares = 0, difference = 0;
    for (size_t f = first; f < end && f * 2 + 1 < s.size(); ++f) {
        const double l = s[f * 2], r = s[f * 2 + 1];
        squares += l * l - r * r;
        difference += (l - r) * (l - r);
    }
    const double q = squares / difference;
    return (q + 1) / (q - 1);
}

// Steps start where what differs between the sides jumps up (the hum is the
// same on both): the first frames of the windows where that happens. A step
// that starts late in a window jumps again in the next, so a start counts
// only once the last one is a step's length back.
std::vector<size_t> step_starts(const std::vector<int16_t>& s, size_t from) {
    constexpr double kStepDifference = 150;
    constexpr size_t kStepLength = 4 * kWindow;
    std::vector<size_t> starts;
    double before = 0;
    for (size_t f = from; (f + kWindow) * 2 <= s.size(); f += kWindow) {
        const double now = side_difference(s, f);
        if (now >= kStepDifference && now >= 2 * before &&
            (starts.empty() || f - starts.back() >= kStepLength)) {
            starts.push_back(f);
        }
        before = now;
    }
    return starts;
}

// The alchemist's coat (only it wears this colour here).
constexpr ScreenColour kCoatColour{170, 60, 40};
constexpr ScreenRegion kWholeScreen{0, 0, 800, 512};
// Far enough into the west map, entered at x = 800, and still on it.
constexpr int kWalkedTo = 600;
constexpr int kWalkedFrom = 200;
// Digital silence: OpenAL Soft dithers its output by a step or so.
constexpr int kSilent = 4;
// Clearly one-sided: a step at the middle of the screen has 1.
constexpr double kOneSided = 1.2;

TEST(RecordedMix, SilenceThenALeftStepThenTheAmbianceRises) {
    RunningGame game;
    write_world(game);
    TempDir recording;
    const std::string mix = recording.at("mix.wav");
    game.set_environment("ALSOFT_DRIVERS", "wave");
    game.set_environment("ALSOFT_CONF", write_wave_backend_conf(recording, mix));

    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();
    ASSERT_TRUE(game.play_slot_1()) << game.failed_step() << "\n" << game.log();
    const auto coat = [](const ScreenPicture& shot) {
        return shot.find(kWholeScreen, kCoatColour, 5);
    };
    ScreenBox standing;
    ASSERT_TRUE(
        game.wait_for(kStepLimit, [&] { return game.stays(coat, &standing) && standing.x < 100; }))
        << "the alchemist did not show at the west edge\n"
        << game.log();
    // Play runs; two seconds of standing still, then the walk, on into the
    // west map until the hum has risen (over 100 ticks at 2 px a tick).
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(game.hold_until("Left", 30.0, [&] {
        const ScreenBox now = coat(game.grab());
        return now.found && now.x > kWalkedFrom && now.x < kWalkedTo;
    })) << "walking west did not reach the west map";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(game.close(), 0);

    const std::string bytes = read_file_bytes(mix);
    EXPECT_TRUE(recording_finished(bytes)) << "the program ended without closing the recording";
    const std::vector<int16_t> s = recorded_samples(bytes);

    // The walk's sound runs on to the end; before it, the menu's music ended
    // and play ran in silence.
    const std::vector<SoundRun> runs = loud_runs(s, kSilent, kRecordingRate / 2);
    ASSERT_GE(runs.size(), 2u) << "no menu music, or no walk, in the recording";
    const size_t walk = runs.back().first;
    EXPECT_GT(seconds(walk - runs[runs.size() - 2].last), 1.5)
        << "silent only from " << seconds(runs[runs.size() - 2].last) << " s to " << seconds(walk)
        << " s";

    // The hum in each window from there on.
    std::vector<double> hum;
    for (size_t f = walk; (f + kWindow) * 2 <= s.size(); f += kWindow) {
        hum.push_back(hum_level(s, f));
    }
    const auto first_at = [&](double part) {
        const auto at =
            std::find_if(hum.begin(), hum.end(), [&](double h) { return h >= part * kHumHeard; });
        return walk + static_cast<size_t>(at - hum.begin()) * kWindow;
    };
    const auto hum_at = [&](size_t frame) { return hum[(frame - walk) / kWindow]; };
    const size_t heard = first_at(0.05), full = first_at(0.95);
    ASSERT_LT(seconds(full) + 0.6, seconds(s.size() / 2)) << "the hum did not reach its level";

    // The walk starts with a step, not with the hum; at the left edge of the
    // screen it is louder on the left. On the west map, entered at the right
    // edge, the first step once the hum is heard is louder on the right.
    EXPECT_LT(hum_at(walk), 0.02 * kHumHeard);
    const std::vector<size_t> steps = step_starts(s, walk);
    ASSERT_FALSE(steps.empty());
    EXPECT_GT(left_over_right(s, steps.front(), steps.front() + 2 * kWindow), kOneSided);
    const auto west =
        std::find_if(steps.begin(), steps.end(), [&](size_t f) { return f >= heard; });
    ASSERT_NE(west, steps.end()) << "no step on the west map";
    EXPECT_LT(left_over_right(s, *west, *west + 2 * kWindow), 1 / kOneSided);

    // The hum rises from nothing to its level over about a second, gliding
    // rather than jumping, then holds the level of 80 at the player's 80. The
    // walk's steps, one every 9 ticks, count the rise in the game's own time
    // (a busy machine runs fewer ticks a second): 5 % to 95 % of 80 points at
    // 1.3 a tick is 55 ticks, under a second at 60 ticks a second.
    const auto rising_steps =
        std::count_if(steps.begin(), steps.end(), [&](size_t f) { return f >= heard && f < full; });
    EXPECT_GE(rising_steps, 5);
    EXPECT_LE(rising_steps, 8);
    EXPECT_NEAR(hum_at((heard + full) / 2), 0.5 * kHumHeard, 0.2 * kHumHeard);
    std::vector<double> level;
    for (size_t f = full + kRecordingRate / 10; f < full + kRecordingRate / 2; f += kWindow) {
        level.push_back(hum_at(f));
    }
    std::nth_element(level.begin(), level.begin() + level.size() / 2, level.end());
    EXPECT_NEAR(level[level.size() / 2], kHumHeard, 0.03 * kHumHeard);
}

}  // namespace
