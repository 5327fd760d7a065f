// AudioDevice: the program's one OpenAL device and context, the soft-extension
// flags, the list of live streamed sounds, the device lock and the streaming
// thread that keeps those streams fed. Opened once by the sound player's
// constructor (open_audio) and closed once after the main loop (close_audio).
// Depends on OpenAL; the streams it feeds are audio/sound_stream.h.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace ZentrovaAudio {
class SoundStream;
}

class AudioDevice {
public:
    // Opens the default device and makes one context current for the process.
    // A failure prints one line on standard error and leaves the object usable
    // without a device: no thread runs and every OpenAL call does nothing.
    AudioDevice();
    // Releases only the list and the lock; close() releases OpenAL and the thread.
    ~AudioDevice();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Ends the streaming thread (waiting for its current pass and sleep), then
    // releases the context and the device. Safe to call more than once.
    void close();
    // Both are called with the lock held.
    void add_stream(ZentrovaAudio::SoundStream* stream);
    void remove_stream(ZentrovaAudio::SoundStream* stream);

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool direct_channels = false;  // AL_SOFT_direct_channels is present
    bool buffer_sub_data = false;  // AL_SOFT_buffer_sub_data is present
    std::thread thread;            // runs only when the device and context opened
    std::vector<ZentrovaAudio::SoundStream*> streams;  // registration order, not owned
    // Guards the stream list and the stream state both threads touch. Re-entrant:
    // a stream that ends inside a pass stops itself with the lock already held.
    std::recursive_mutex lock;
    std::atomic<bool> quit{false};
};

// The program-wide device; null until open_audio runs. Never deleted after
// close_audio, so streams that outlive the sound player still find their lock.
extern AudioDevice* global_audio_device;

// alBufferSubDataSOFT, fetched when the extension is present; null otherwise.
using BufferSubDataProc = void(AL_APIENTRY*)(ALuint buffer, ALenum format, const ALvoid* data,
                                             ALsizei offset, ALsizei length);
extern BufferSubDataProc buffer_sub_data_proc;

// Replaces the program-wide device with a newly opened one (closing the old one
// first, so its thread never outlives its object).
void open_audio();
// Closes the program-wide device; does nothing when none was opened.
void close_audio();
// Body of the streaming thread: a pass over every registered stream under the
// lock, then a 125 ms sleep outside it, until quit is set.
void stream_thread_main(AudioDevice* device);

// Holds the program-wide device lock for its lifetime; holds nothing when no
// device exists (nothing else can touch the streams then).
class DeviceLock {
public:
    DeviceLock();
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    AudioDevice* device_;
};
