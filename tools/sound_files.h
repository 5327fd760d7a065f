// Writing sound files: 16-bit PCM RIFF WAVE, and Ogg Vorbis through
// libvorbisenc. Used by the placeholder-sound generator and by the tests that
// need real files. Both write the same bytes for the same samples every time:
// the Ogg stream serial number is given, never random.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sound_files {

// Appends v as four little-endian bytes, lowest first, as RIFF integers are stored; for example 44
// gives 2C 00 00 00.
inline void put_u32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
}

// Only the low 16 bits of v are written, little-endian; any higher bits are dropped without
// notice.
inline void put_u16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

// Copies exactly four characters of id and ignores any terminator, so id must have at least four.
inline void put_id(std::vector<unsigned char>& out, const char* id) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(id[i]));
    }
}

// The bytes of a canonical 44-byte-header WAVE file of interleaved samples.
inline std::vector<unsigned char> wav_bytes(const std::vector<int16_t>& samples, int channels,
                                            int rate) {
    std::vector<unsigned char> out;
    // samples holds every channel's samples interleaved, so this counts all of them at two bytes
    // each, not frames.
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + data_bytes);
    put_id(out, "RIFF");
    // The RIFF size covers everything after this field: "WAVE" (4), the fmt chunk with its header
    // (24) and the data chunk header (8), which makes 36, plus the data; 1000 samples give 2036.
    put_u32(out, 36 + data_bytes);
    put_id(out, "WAVE");
    put_id(out, "fmt ");
    // The fmt chunk body is 16 bytes, and format tag 1 marks plain PCM.
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, static_cast<uint32_t>(channels));
    put_u32(out, static_cast<uint32_t>(rate));
    // Byte rate is rate × channels × 2, computed in int before the cast; 44100 Hz stereo gives
    // 176400.
    put_u32(out, static_cast<uint32_t>(rate * channels * 2));
    put_u16(out, static_cast<uint32_t>(channels * 2));
    put_u16(out, 16);
    put_id(out, "data");
    put_u32(out, data_bytes);
    for (int16_t s : samples) {
        // The cast keeps the two's-complement bits, so negative samples are stored unchanged.
        put_u16(out, static_cast<uint16_t>(s));
    }
    return out;
}

inline bool write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked as well, because a buffered write can fail only when the file is closed.
    return std::fclose(f) == 0 && ok;
}

inline bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int channels,
                      int rate) {
    return write_bytes(path, wav_bytes(samples, channels, rate));
}

// Encodes interleaved samples as Ogg Vorbis (VBR at the given quality, -0.1 to 1).
inline std::vector<unsigned char> ogg_bytes(const std::vector<int16_t>& samples, int channels,
                                            int rate, int serial, float quality = 0.4f) {
    std::vector<unsigned char> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // When the encoder rejects the settings, an empty vector is returned, and write_ogg treats
    // that as failure.
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    ogg_page og;
    auto append_page = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };

    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&vd, &vc, &header, &header_comment, &header_code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &header_comment);
    ogg_stream_packetin(&os, &header_code);
    // The three header packets are flushed onto their own pages so that the audio data starts on a
    // fresh page.
    while (ogg_stream_flush(&os, &og) != 0) {
        append_page(og);
    }

    // A trailing partial frame, left when samples.size() is not a multiple of channels, is
    // ignored.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t chunk = 4096;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // Feeds at most 4096 frames per pass; once every frame is fed, n is 0 and
        // vorbis_analysis_wrote(&vd, 0) signals the end of input.
        const size_t n = std::min(chunk, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // Deinterleaves into per-channel float buffers scaled to [-1, 1); -32768
                    // becomes -1.0.
                    buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        // Drains every finished block into packets and then pages; eos is set when a page carrying
        // the end-of-stream flag comes out.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    append_page(og);
                    if (ogg_page_eos(&og) != 0) {
                        eos = true;
                    }
                }
            }
        }
        // Only after the end of input has been signalled is the stream flushed here.
        if (n == 0 && !eos) {
            // Everything is analysed; push out what is still held.
            while (ogg_stream_flush(&os, &og) != 0) {
                append_page(og);
            }
            eos = true;
        }
    }

    // Frees the state in the reverse order of its setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

inline bool write_ogg(const std::string& path, const std::vector<int16_t>& samples, int channels,
                      int rate, int serial, float quality = 0.4f) {
    const std::vector<unsigned char> bytes = ogg_bytes(samples, channels, rate, serial, quality);
    // An empty result means encoding failed, so no file is created.
    return !bytes.empty() && write_bytes(path, bytes);
}

}  // namespace sound_files
