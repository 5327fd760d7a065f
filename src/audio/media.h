// Media: the sound player that frames and event code use. It keeps the named
// sounds and 32 numbered channels; each channel holds at most one playing
// sound with its volume, frequency and pan, which carry over to every sound
// started on it. Creating the player opens the audio device.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// One request to play a file or a named sound, as the caller made it.
struct PlayRequest {
    std::string what;  // the file path as given, or the sound's name
    bool named;        // play_sample rather than play_file
    int channel;
    int loops;
    bool operator==(const PlayRequest&) const = default;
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

    // While set, every play_file and play_sample call is appended to
    // play_requests, whether or not anything could be played; off in the game
    // so the record does not grow, on in tests that ask what was played.
    bool record_play_requests = false;
    std::vector<PlayRequest> play_requests;

private:
    SoundChannel* channel_at(int channel);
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
