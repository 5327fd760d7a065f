// The RIFF WAVE reader on byte fixtures: chunk walking, refusals with their
// messages, sizes checked against the file, block-aligned reads and seeks.
#include "audio/wav_decoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "audio/audio_fixtures.h"
#include "audio/sound_decoder.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

using namespace audio_fixtures;
using ZentrovaAudio::create_decoder;
using ZentrovaAudio::WavDecoder;

namespace {

std::vector<int16_t> read_all(ZentrovaAudio::SoundDecoder& decoder, uint32_t n = 1000) {
    std::vector<int16_t> out(n);
    out.resize(decoder.read(out.data(), n));
    return out;
}

TEST(WavDecoder, WalksPastUnknownChunksAndTheirPadBytes) {
    TempDir dir;
    const std::vector<int16_t> samples = {1, -2, 300, -32768, 32767, 7};
    // A 3-byte chunk before "fmt " (one pad byte), a 5-byte one between "fmt "
    // and "data": both must be skipped with their pad bytes.
    const std::string path =
        dir.write("padded.wav", riff(chunk("junk", "abc") + chunk("fmt ", fmt(2, 22050)) +
                                     chunk("LIST", "hello") + chunk("data", pcm(samples))));
    WavDecoder decoder(path);
    ASSERT_TRUE(decoder.is_open());
    EXPECT_EQ(decoder.channels, 2u);
    EXPECT_EQ(decoder.sample_rate, 22050u);
    EXPECT_EQ(decoder.total_samples, 6u);
    EXPECT_EQ(read_all(decoder), samples);
    EXPECT_TRUE(read_all(decoder).empty());
}

TEST(WavDecoder, AcceptsFloatTagAndLongFmtChunksReadingSixteenBitIntegers) {
    TempDir dir;
    const std::vector<int16_t> samples = {5, 6, 7};
    const std::string path = dir.write(
        "tag3.wav",
        riff(chunk("fmt ", fmt(1, 8000, 16, 3) + le16(0) + "xy") + chunk("data", pcm(samples))));
    WavDecoder decoder(path);
    ASSERT_TRUE(decoder.is_open());
    EXPECT_EQ(read_all(decoder), samples);
}

TEST(WavDecoder, RefusesWhatItCannotPlayWithOneLineEach) {
    TempDir dir;
    const std::string good_data = chunk("data", pcm({1, 2, 3, 4}));
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;  // standard-error prefix; "" when the reader says nothing
    } cases[] = {
        {"8bit.wav", riff(chunk("fmt ", fmt(1, 8000, 8)) + good_data), "Invalid sample size: "},
        {"24bit.wav", riff(chunk("fmt ", fmt(2, 8000, 24)) + good_data), "Invalid sample size: "},
        {"adpcm.wav", riff(chunk("fmt ", fmt(1, 8000, 16, 2)) + good_data), "Invalid type: "},
        {"block0.wav",
         riff(chunk("fmt ", le16(1) + le16(1) + le32(8000) + le32(0) + le16(0) + le16(16)) +
              good_data),
         "Invalid blockalign: "},
        {"nochannels.wav", riff(chunk("fmt ", fmt(0, 8000, 16, 1, 2)) + good_data),
         "Invalid channels: "},
        {"threechannels.wav", riff(chunk("fmt ", fmt(3, 8000)) + good_data), "Invalid channels: "},
        {"rate0.wav", riff(chunk("fmt ", fmt(1, 0)) + good_data), "Invalid sample rate: "},
        {"hugerate.wav", riff(chunk("fmt ", fmt(1, 0xFFFFFFFF)) + good_data),
         "Invalid sample rate: "},
        {"datafirst.wav", riff(good_data + chunk("fmt ", fmt(1, 8000))), "Invalid format: "},
        {"short.wav", "RIFF\x04\0\0\0WAV", "Invalid header: "},
        {"avi.wav", "RIFF\x04\0\0\0AVI ", "Invalid header: "},
        {"cutfmt.wav", riff("fmt " + le32(16)), "Invalid type: "},
        {"nodata.wav", riff(chunk("fmt ", fmt(1, 8000))), ""},
        {"empty.wav", "", "Invalid header: "},
        // A chunk claiming almost 4 GiB: with 32-bit arithmetic the next offset
        // would wrap to before the chunk; the walk must end instead.
        {"wrap.wav", riff("junk" + le32(0xFFFFFFFF) + chunk("fmt ", fmt(1, 8000)) + good_data), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.bytes);
        begin_stdout_capture();
        begin_stderr_capture();
        EXPECT_EQ(create_decoder(path), nullptr);
        const std::string err = end_stderr_capture();
        EXPECT_EQ(end_stdout_capture(), "Could not load sound '" + path + "'\n");
        EXPECT_EQ(err, *c.reason ? c.reason + path + "\n" : "");
    }
}

// Sound files are read whole first: what cannot be read whole (missing, a
// folder, a device) is an invalid file.
TEST(WavDecoder, MissingFileAndFolderAreRefused) {
    TempDir dir;
    mkdir(dir.at("folder.wav").c_str(), 0755);
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {{dir.at("missing.wav"), "Invalid file: "},
                 {dir.at("folder.wav"), "Invalid file: "},
                 {"/dev/null", "Invalid file: "}};
    for (const Case& c : cases) {
        begin_stdout_capture();
        begin_stderr_capture();
        EXPECT_EQ(create_decoder(c.path), nullptr);
        EXPECT_EQ(end_stderr_capture(), c.reason + c.path + "\n");
        EXPECT_EQ(end_stdout_capture(), "Could not load sound '" + c.path + "'\n");
    }
}

TEST(WavDecoder, DataSizeIsLimitedToWhatTheFileHolds) {
    TempDir dir;
    const std::vector<int16_t> samples = ramp(10);
    const std::string path = dir.write(
        "liar.wav", riff(chunk("fmt ", fmt(1, 8000)) + "data" + le32(0xFFFFFFF0) + pcm(samples)));
    WavDecoder decoder(path);
    ASSERT_TRUE(decoder.is_open());
    EXPECT_EQ(decoder.data_size, 20u);
    EXPECT_EQ(decoder.total_samples, 10u);
    EXPECT_EQ(read_all(decoder), samples);
}

TEST(WavDecoder, ReadsStopAtWholeBlocks) {
    TempDir dir;
    // Stereo (4-byte blocks) with 10 data bytes: two and a half frames.
    const std::string path = dir.write(
        "partial.wav", riff(chunk("fmt ", fmt(2, 8000)) + chunk("data", pcm({1, 2, 3, 4, 5}))));
    WavDecoder decoder(path);
    ASSERT_TRUE(decoder.is_open());
    int16_t out[8] = {};
    EXPECT_EQ(decoder.read(out, 3), 2u);  // 6 bytes asked, one whole block given
    EXPECT_EQ(decoder.remaining, 6u);
    EXPECT_EQ(decoder.read(out, 8), 2u);  // k = 3 samples left, the half block is never returned
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(decoder.remaining, 2u);
    EXPECT_EQ(decoder.read(out, 8), 0u);

    // Mono with k < n samples left: all k are returned and nothing remains.
    const std::string mono = dir.write("mono.wav", wav({9, 8, 7}, 1, 8000));
    WavDecoder m(mono);
    EXPECT_EQ(m.read(out, 8), 3u);
    EXPECT_EQ(m.remaining, 0u);
    EXPECT_EQ(m.read(out, 8), 0u);
}

TEST(WavDecoder, SeekRoundsDownToWholeFramesAndStaysInsideTheData) {
    TempDir dir;
    const std::vector<int16_t> samples = ramp(2000);  // 1000 stereo frames at 1000 Hz: 1 s
    const std::string path = dir.write("seek.wav", wav(samples, 2, 1000));
    WavDecoder decoder(path);
    ASSERT_TRUE(decoder.is_open());
    struct Case {
        double t;
        int first;      // index of the first sample read afterwards, -1 for none
        uint32_t left;  // remaining bytes
    } cases[] = {
        {0.5, 1000, 2000}, {0.0005, 0, 4000},  // 2 bytes: half a frame, rounded down
        {0.0015, 2, 3996},                     // 6 bytes: one frame and a half
        {5.0, -1, 0},                          // past the end
        {-1.0, 0, 4000},                       // before the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        decoder.seek(c.t);
        EXPECT_EQ(decoder.remaining, c.left);
        int16_t out[2] = {};
        const uint32_t got = decoder.read(out, 2);
        if (c.first < 0) {
            EXPECT_EQ(got, 0u);
        } else {
            ASSERT_EQ(got, 2u);
            EXPECT_EQ(out[0], samples[static_cast<size_t>(c.first)]);
        }
    }
}

}  // namespace
