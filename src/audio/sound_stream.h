// ZentrovaAudio::SoundStream: plays a sound file without decoding it whole.
// Three one-second buffers are queued on the source; the streaming thread
// (audio/audio_device.h) refills and requeues each one as the source finishes
// it, wrapping to the start of the file when the stream loops.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/audio_tuning.h"
#include "audio/sound_base.h"
#include "audio/sound_buffer.h"
#include "audio/sound_decoder.h"

namespace ZentrovaAudio {

class SoundStream : public SoundBase {
public:
    // Opens a decoder and registers with the device. A file that cannot be
    // decoded gives a stream without buffers that never plays.
    explicit SoundStream(const std::string& path);
    ~SoundStream() override;

    // Under the device lock; the gains reach queued buffers only with
    // AL_SOFT_buffer_sub_data, otherwise from each buffer's next refill.
    void apply_channel_gains() override;
    // A playing stream whose source ran dry still reads 2.
    int get_status() const override;
    // From the beginning, unless already playing.
    void play() override;
    void stop() override;
    int get_sample_rate() const override;
    void set_loop(bool loop) override;
    // Under the device lock; does not change whether the stream counts as playing.
    void set_position(double seconds) override;
    double get_position() const override;

    // Streaming thread only, with the device lock held: restarts a source that
    // ran dry, stops a stream that has played everything, and refills and
    // requeues every buffer the source has finished.
    void update();
    // Fills buffer i with the next second and queues it; true when the end of
    // the file was reached and the stream does not loop.
    bool refill(int i);
    // Refills buffers 0, 1, 2 in turn until one reaches the end.
    bool fill_all();
    void unqueue_all();

    std::unique_ptr<SoundDecoder> decoder;
    std::atomic<bool> playing{false};
    // Three buffers, or none when the file could not be decoded.
    std::array<std::unique_ptr<SoundBuffer>, audio_tuning::kStreamBuffers> buffers;
    std::atomic<bool> loop{false};
    // Samples (all channels) in the buffers finished since the start, the last
    // seek or the last wrap to the beginning.
    std::atomic<uint64_t> played_samples{0};
    // Which buffer was being filled when the end of the file was met.
    std::array<bool, audio_tuning::kStreamBuffers> end_flags{};
    bool at_end = false;  // the last data is queued and no refill follows

private:
    bool refill_buffer(int i, bool from_start);
};

}  // namespace ZentrovaAudio
