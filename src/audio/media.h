// Media: the sound player that frames and event code use. It keeps the named
// sounds and 32 numbered channels; each channel holds at most one playing
// sound with its volume, frequency and pan, which carry over to every sound
// started on it. Creating the player opens the audio device.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "audio/audio_tuning.h"
#include "audio/sound_base.h"
#include "audio/sound_data.h"

class SoundChannel {
public:
    // Stops the channel, starts a new sound of the data with the channel's
    // settings. loops 0 repeats until stopped; 1 (or less) plays once; above 1
    // prints "Invalid number of loops (n)" and plays once.
    void play(SoundData& data, int loops);
    // Stops and destroys a live sound; a detached one stays until the next play.
    void stop();
    void set_volume(double v);     // held in [0, 100]; the gain is volume / 100
    void set_frequency(double f);  // Hz; 0 makes new sounds keep their own rate
    void set_pan(double p);        // -100 left to 100 right; stored unchanged
    bool is_free() const;

    bool locked = false;  // skipped by the automatic channel search
    std::unique_ptr<ZentrovaAudio::SoundBase> sound;
    double volume = audio_tuning::kChannelVolume;
    double frequency = 0.0;
    double pan = 0.0;
    bool is_stream = false;  // reported by the last SoundData::create_sound

private:
    bool is_live() const { return sound && !sound->detached; }
};

// One request made of the player, as its recorder sees it: a play by sample
// name or by file, or a stop, with the settings the channel holds at that
// moment (those a new sound starts with). A play on channel -1 is reported with
// the channel it took, or -1 when none was free.
struct MediaCall {
    enum class Kind { play_sample, play_file, stop_channel, stop_all };
    Kind kind = Kind::play_sample;
    int channel = -1;
    std::string name;  // the sample name or the file path; "" for the stops
    int loops = 0;
    double volume = 0.0, pan = 0.0, frequency = 0.0;
};

class Media {
public:
    // Every channel unlocked, silent, volume 100, frequency 0, pan 0; then
    // open_audio.
    Media();
    // Destroys the channels' sounds, then the named sounds. The game does this
    // after close_audio, when no OpenAL context is current: every release is
    // then a harmless no-op.
    ~Media();

    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    // Registers (or replaces) a named sound: files above 524288 bytes stream at
    // each play, smaller ones are decoded now.
    void add_sound(const std::string& name, const std::string& path);
    // channel -1 takes the lowest free channel that is not locked (nothing
    // happens when none is); other numbers outside 0..31 do nothing.
    void play(SoundData& data, int channel, int loops);
    // Always streamed, whatever the file's size.
    void play_file(const std::string& path, int channel, int loops);
    // Loads the named-sound table at the first call of the process; an unknown
    // name plays nothing.
    void play_sample(const std::string& name, int channel, int loops);
    // The by-number operations do nothing for numbers outside 0..31.
    void set_channel_volume(int channel, double value);
    void set_channel_frequency(int channel, double value);
    void set_channel_pan(int channel, double value);
    void stop_channel(int channel);
    void stop_all();
    bool is_channel_playing(int channel) const;
    // The channel's stored volume (0 to 100); 0 for numbers outside 0..31.
    double get_channel_volume(int channel) const;

    std::map<std::string, std::unique_ptr<SoundData>> sounds;
    std::array<SoundChannel, audio_tuning::kChannelCount> channels;
    // When set, hears every play_sample, play_file, stop_channel and stop_all
    // (tests and tools record what the game asked for; the game sets none).
    std::function<void(const MediaCall&)> recorder;

private:
    SoundChannel* channel_at(int channel);
    // The channel a play on `channel` lands on: itself, or for -1 the lowest
    // free unlocked one; -1 when there is none.
    int resolve_channel(int channel) const;
    void record(MediaCall::Kind kind, int channel, const std::string& name, int loops) const;
};

// v held in [0, 100].
double clamp_volume(double v);

// Prints "Set sounds path: <folder>"; the named-sound table loads from there.
void set_sounds_path(const std::string& folder);
// Registers every row of the named-sound table from the sounds folder.
void load_sound_table(Media& media);

// Program-wide beside the player: the folder of the named sounds ("./sounds/"
// until set_sounds_path) and whether the table has been loaded.
extern std::string sounds_folder;
extern bool sound_table_loaded;
