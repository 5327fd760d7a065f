// The sound player, its channels and the named-sound table.
#include "audio/media.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>

#include "audio/audio_device.h"
#include "audio/sound_table.h"
#include "core/numeric.h"
#include "core/platform.h"

std::string sounds_folder = "./sounds/";
bool sound_table_loaded = false;

double clamp_volume(double v) {
    return std::clamp(v, 0.0, 100.0);
}

void SoundChannel::play(SoundData& data, int loops) {
    stop();
    bool stream = false;
    // A detached sound left in place is released here; it touches nothing.
    sound = data.create_sound(stream);
    is_stream = stream;
    // The settings go through the setters before the null check, so a failed play still stores
    // them for the next sound. Frequency 0 is skipped so the sound keeps its own rate instead of
    // getting pitch 0.
    set_volume(volume);
    set_pan(pan);
    if (frequency != 0.0) {
        set_frequency(frequency);
    }
    // With no sound the channel holds nothing and counts as free.
    if (!sound) {
        return;
    }
    // Negative counts fall through with 1 and play once.
    if (loops == 0) {
        sound->set_loop(true);
    } else if (loops > 1) {
        std::cout << "Invalid number of loops (" << loops << ")" << std::endl;
    }
    sound->play();
}

void SoundChannel::stop() {
    // A detached sound stays in place until the next play replaces it; the setters and is_free
    // already treat it as silent.
    if (!is_live()) {
        return;
    }
    sound->stop();
    sound.reset();
}

void SoundChannel::set_volume(double v) {
    volume = clamp_volume(v);
    if (is_live()) {
        // The stored volume is 0 to 100 and the gain is that over 100, so volume 50 gives gain
        // 0.5.
        alSourcef(sound->source, AL_GAIN, static_cast<float>(volume / 100.0));
    }
}

void SoundChannel::set_frequency(double f) {
    frequency = f;
    if (is_live()) {
        // The fraction is dropped before the sound sees it: 22050.9 Hz plays as 22050.
        sound->set_frequency(truncate_to_int(f));
    }
}

void SoundChannel::set_pan(double p) {
    pan = p;
    if (is_live()) {
        // Only the applied value is clamped. A stored pan of 150 stays 150 but is heard as full
        // right (1.0).
        sound->set_pan(std::clamp(p / 100.0, -1.0, 1.0));
    }
}

bool SoundChannel::is_free() const {
    // Status 1 (paused) is not 0, so a paused channel stays busy and the automatic search skips
    // it.
    return !sound || sound->detached || sound->get_status() == 0;
}

Media::Media() {
    open_audio();
}

Media::~Media() {
    // The body clears sounds before the members are destroyed, so the channels' sounds must be
    // released here first, while the named sounds still exist.
    for (SoundChannel& channel : channels) {
        channel.sound.reset();
    }
    sounds.clear();
}

SoundChannel* Media::channel_at(int channel) {
    // The unsigned cast turns a negative number into a huge one, so -1 and every other negative
    // number are rejected by the same test.
    if (static_cast<unsigned>(channel) >= channels.size()) {
        return nullptr;
    }
    return &channels[static_cast<unsigned>(channel)];
}

void Media::add_sound(const std::string& name, const std::string& path) {
    const std::string converted = convert_path(path);
    // Erasing first destroys the old data, detaching any sound still playing it, before the
    // replacement is built.
    sounds.erase(name);
    // A file that cannot be measured (missing, unreadable) is decoded in memory
    // and so reported once, now.
    struct stat st {};
    const uint64_t size = stat(converted.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    // The test is strictly above, so a file of exactly 524288 bytes is still decoded into memory.
    if (size > audio_tuning::kStreamThreshold) {
        sounds[name] = std::make_unique<SoundFile>(converted);
    } else {
        sounds[name] = std::make_unique<SoundMemory>(converted);
    }
}

void Media::play(SoundData& data, int channel, int loops) {
    if (channel == -1) {
        for (SoundChannel& candidate : channels) {
            if (!candidate.locked && candidate.is_free()) {
                candidate.play(data, loops);
                return;
            }
        }
        return;
    }
    if (SoundChannel* target = channel_at(channel)) {
        target->play(data, loops);
    }
}

void Media::play_file(const std::string& path, int channel, int loops) {
    if (record_play_requests) {
        play_requests.push_back({path, false, channel, loops});
    }
    SoundFile file(convert_path(path));
    play(file, channel, loops);
}

void Media::play_sample(const std::string& name, int channel, int loops) {
    if (record_play_requests) {
        play_requests.push_back({name, true, channel, loops});
    }
    if (!sound_table_loaded) {
        // The flag is set before loading, so the table loads at most once. A later set_sounds_path
        // does not change sounds already registered.
        sound_table_loaded = true;
        load_sound_table(*this);
    }
    auto found = sounds.find(name);
    if (found == sounds.end()) {
        return;
    }
    play(*found->second, channel, loops);
}

void Media::set_channel_volume(int channel, double value) {
    if (SoundChannel* target = channel_at(channel)) {
        target->set_volume(value);
    }
}

void Media::set_channel_frequency(int channel, double value) {
    if (SoundChannel* target = channel_at(channel)) {
        target->set_frequency(value);
    }
}

void Media::set_channel_pan(int channel, double value) {
    if (SoundChannel* target = channel_at(channel)) {
        target->set_pan(value);
    }
}

void Media::stop_channel(int channel) {
    if (SoundChannel* target = channel_at(channel)) {
        target->stop();
    }
}

void Media::stop_all() {
    for (SoundChannel& channel : channels) {
        channel.stop();
    }
}

bool Media::is_channel_playing(int channel) const {
    if (static_cast<unsigned>(channel) >= channels.size()) {
        return false;
    }
    // Paused sounds count as playing here.
    return !channels[static_cast<unsigned>(channel)].is_free();
}

double Media::get_channel_volume(int channel) const {
    if (static_cast<unsigned>(channel) >= channels.size()) {
        return 0.0;
    }
    return channels[static_cast<unsigned>(channel)].volume;
}

void set_sounds_path(const std::string& folder) {
    std::cout << "Set sounds path: " << folder << std::endl;
    // The slash is appended unconditionally, so "data/snd/" becomes "data/snd//".
    sounds_folder = folder + "/";
}

void load_sound_table(Media& media) {
    for (const NamedSound& row : named_sound_table) {
        // add_sound replaces by name, so when two rows share a name, the later row wins.
        media.add_sound(row.name, sounds_folder + row.file);
    }
}
