// The OpenAL device, its context and the streaming thread.
#include "audio/audio_device.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "audio/audio_tuning.h"
#include "audio/sound_stream.h"

// Replaced by open_audio; close_audio only closes it, so the pointer stays set to a device with no
// thread or context.
AudioDevice* global_audio_device = nullptr;
// Stays null unless the current device has AL_SOFT_buffer_sub_data and reports the function.
BufferSubDataProc buffer_sub_data_proc = nullptr;

namespace {

// alGetString may return null, and streaming a null char pointer into std::cout is undefined, so
// an empty string stands in.
const char* al_text(ALenum name) {
    const ALchar* text = alGetString(name);
    return text != nullptr ? text : "";
}

}  // namespace

// On either failure the device and context are left null and no streaming thread is started.
AudioDevice::AudioDevice() {
    device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        std::cerr << "Device open failed" << std::endl;
        return;
    }
    context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) {
            alcDestroyContext(context);
            context = nullptr;
        }
        alcCloseDevice(device);
        device = nullptr;
        std::cerr << "Context setup failed" << std::endl;
        return;
    }
    std::cout << "Audio initialized: " << al_text(AL_VERSION) << ", " << al_text(AL_RENDERER)
              << ", " << al_text(AL_VENDOR) << std::endl;

    direct_channels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    buffer_sub_data = alIsExtensionPresent("AL_SOFT_buffer_sub_data") == AL_TRUE;
    // Reset on every construction so a device reopened without the extension does not keep the
    // previous pointer.
    buffer_sub_data_proc = nullptr;
    if (buffer_sub_data) {
        buffer_sub_data_proc =
            reinterpret_cast<BufferSubDataProc>(alGetProcAddress("alBufferSubDataSOFT"));
    }
    // Started last, once the context is current.
    thread = std::thread(stream_thread_main, this);
}

AudioDevice::~AudioDevice() = default;

void AudioDevice::close() {
    // The thread checks quit once per pass, so the join can wait up to one pass and its sleep.
    quit = true;
    if (thread.joinable()) {
        thread.join();
    }
    if (context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device != nullptr) {
        alcCloseDevice(device);
        device = nullptr;
    }
}

// Takes no lock itself; the streaming thread reads this list under `lock`, which DeviceLock holds.
void AudioDevice::add_stream(ZentrovaAudio::SoundStream* stream) {
    streams.push_back(stream);
}

void AudioDevice::remove_stream(ZentrovaAudio::SoundStream* stream) {
    streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
}

// The old device is closed and deleted first, so only one streaming thread runs at a time.
void open_audio() {
    if (global_audio_device != nullptr) {
        global_audio_device->close();
        delete global_audio_device;
        global_audio_device = nullptr;
    }
    global_audio_device = new AudioDevice();
}

void close_audio() {
    if (global_audio_device != nullptr) {
        global_audio_device->close();
    }
}

void stream_thread_main(AudioDevice* device) {
    while (!device->quit) {
        {
            std::lock_guard<std::recursive_mutex> guard(device->lock);
            for (ZentrovaAudio::SoundStream* stream : device->streams) {
                stream->update();
            }
        }
        // The sleep is outside the lock so other threads can take it between passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(audio_tuning::kStreamPassMillis));
    }
}

// Captures the device at construction so the destructor unlocks the same one; with no device it
// does nothing.
DeviceLock::DeviceLock() : device_(global_audio_device) {
    if (device_ != nullptr) {
        device_->lock.lock();
    }
}

DeviceLock::~DeviceLock() {
    if (device_ != nullptr) {
        device_->lock.unlock();
    }
}
