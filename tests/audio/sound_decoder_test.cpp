// Choosing a decoder by extension, and the Ogg Vorbis decoder on encoded
// fixtures (whole reads, whole frames, seeking, damaged and unplayable files).
#include "audio/sound_decoder.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <unistd.h>

#include <filesystem>
#include <typeinfo>

#include "audio/audio_fixtures.h"
#include "audio/ogg_decoder.h"
#include "audio/wav_decoder.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

using namespace audio_fixtures;
using ZentrovaAudio::create_decoder;
using ZentrovaAudio::OggDecoder;
using ZentrovaAudio::WavDecoder;

namespace {

// Runs the test body inside the folder, so paths without any "." can be used.
class InFolder {
public:
    explicit InFolder(const std::string& path) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~InFolder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// The Ogg stream with its last page claiming another granule position (the
// stream's length in frames), the page's checksum mended so it still reads.
std::string with_last_granule(std::string bytes, uint64_t granule) {
    const size_t at = bytes.rfind("OggS");
    for (int i = 0; i < 8; ++i) {
        bytes[at + 6 + static_cast<size_t>(i)] = static_cast<char>(granule >> (8 * i));
    }
    unsigned char* start = reinterpret_cast<unsigned char*>(&bytes[at]);
    ogg_page page{};
    page.header = start;
    page.header_len = 27 + start[26];
    page.body = start + page.header_len;
    page.body_len = static_cast<long>(bytes.size() - at) - page.header_len;
    ogg_page_checksum_set(&page);
    return bytes;
}

TEST(CreateDecoder, PicksTheDecoderByTheLowerCasedExtension) {
    TempDir dir;
    InFolder here(dir.path());
    const std::string wav_bytes = wav(ramp(100), 1, 8000);
    const std::string ogg_bytes = ogg(tone(0.2, 1, 8000, 440.0), 1, 8000);
    struct Case {
        const char* path;
        const std::string* bytes;
        bool ogg;
    } cases[] = {
        {"plain.wav", &wav_bytes, false},   {"LOUD.WAV", &wav_bytes, false},
        {"music.OGG", &ogg_bytes, true},    {"Music.oGg", &ogg_bytes, true},
        {"noextension", &wav_bytes, false},  // no "." anywhere: read as WAV
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        dir.write(c.path, *c.bytes);
        auto decoder = create_decoder(c.path);
        ASSERT_NE(decoder, nullptr);
        if (c.ogg) {
            EXPECT_NE(dynamic_cast<OggDecoder*>(decoder.get()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<WavDecoder*>(decoder.get()), nullptr);
        }
    }
}

TEST(CreateDecoder, UnknownExtensionsAreRefusedByName) {
    TempDir dir;
    InFolder here(dir.path());
    dir.write("song.mp3", "ID3");
    // "./" (an empty menu-music setting) has "/" as its extension.
    for (const char* path : {"song.mp3", "./", "./sounds/ding"}) {
        SCOPED_TRACE(path);
        begin_stdout_capture();
        EXPECT_EQ(create_decoder(path), nullptr);
        EXPECT_EQ(end_stdout_capture(), std::string("No decoder available for ") + path + "\n");
    }
}

TEST(OggDecoder, DecodesWholeFilesInWholeFrames) {
    TempDir dir;
    const int rate = 22050;
    const auto samples = tone(0.5, 2, rate, 440.0);
    const std::string path = dir.write("tone.ogg", ogg(samples, 2, rate));
    OggDecoder decoder(path);
    ASSERT_TRUE(decoder.is_open());
    EXPECT_EQ(decoder.channels, 2u);
    EXPECT_EQ(decoder.sample_rate, static_cast<uint32_t>(rate));
    EXPECT_EQ(decoder.total_samples, samples.size());

    int16_t one[3] = {};
    EXPECT_EQ(decoder.read(one, 0), 0u);
    EXPECT_EQ(decoder.read(nullptr, 10), 0u);
    EXPECT_EQ(decoder.read(one, 3), 2u);  // a stereo read never splits a frame

    std::vector<int16_t> all(samples.size() + 100);
    const uint32_t got = decoder.read(all.data(), static_cast<uint32_t>(all.size()));
    EXPECT_EQ(got + 2, samples.size());
    // Lossy, but the tone's level survives.
    int peak = 0;
    for (uint32_t i = 0; i < got; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(all[i])));
    }
    EXPECT_GT(peak, 9000);
    EXPECT_LT(peak, 15000);
    EXPECT_EQ(decoder.read(all.data(), 10), 0u);

    decoder.seek(0.25);  // the middle, to the nearest frame
    const uint32_t rest = decoder.read(all.data(), static_cast<uint32_t>(all.size()));
    EXPECT_NEAR(static_cast<double>(rest), samples.size() / 2.0, 2.0);
}

TEST(OggDecoder, DamagedOrUnplayableFilesAreRefused) {
    TempDir dir;
    const std::string good = ogg(tone(0.3, 1, 8000, 300.0), 1, 8000);
    std::string corrupt = good;
    for (size_t i = 60; i < corrupt.size(); i += 7) {
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    }
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated.ogg", good.substr(0, 100)},
        {"corrupt.ogg", corrupt},
        {"garbage.ogg", "OggS this is not a vorbis stream at all"},
        {"empty.ogg", ""},
        // Three channels: no OpenAL format exists for them.
        {"three.ogg", ogg(tone(0.2, 3, 8000, 300.0), 3, 8000)},
        // A length beyond the 32-bit sample count, also where frames times
        // channels passes 2^64. (Long enough for a second audio page: the
        // length of a one-page stream is measured from its packets.)
        {"long.ogg",
         with_last_granule(ogg(tone(10.0, 1, 8000, 300.0), 1, 8000), uint64_t{1} << 32)},
        {"wrapping.ogg",
         with_last_granule(ogg(tone(10.0, 4, 8000, 300.0), 4, 8000), uint64_t{1} << 62)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.bytes);
        begin_stdout_capture();
        EXPECT_EQ(create_decoder(path), nullptr);
        EXPECT_EQ(end_stdout_capture(), "Could not load sound '" + path + "'\n");
    }
}

TEST(OggDecoder, ReadsAsMuchAsADamagedTailAllows) {
    TempDir dir;
    const auto samples = tone(10.0, 1, 8000, 300.0);
    const std::string good = ogg(samples, 1, 8000);
    // Cut after the headers: the stream opens, and reads give what is there.
    const std::string path = dir.write("cut.ogg", good.substr(0, good.size() * 3 / 4));
    auto decoder = create_decoder(path);
    ASSERT_NE(decoder, nullptr);
    std::vector<int16_t> out(samples.size() + 4000);
    uint32_t got = 0;
    while (uint32_t n = decoder->read(out.data() + got, 4000)) {
        got += n;
        ASSERT_LE(got, samples.size());
    }
}

}  // namespace
