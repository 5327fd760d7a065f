// UnicodeStringIterator: walks a zero-terminated text one character at a time,
// decoding 8-bit text as UTF-8 (without validation, so that 8-bit Latin text
// still yields codes) and 16-bit text as UTF-16. It never reads past the
// terminating zero; only that zero ends the text, whatever codes come before.
#pragma once

#include <cstdint>

template <typename Unit>
class UnicodeStringIterator;

template <>
class UnicodeStringIterator<char> {
public:
    explicit UnicodeStringIterator(const char* text)
        : current_(reinterpret_cast<const unsigned char*>(text)), next_(current_) {
        step();
    }

    uint32_t operator*() const { return code_; }
    const char* position() const { return reinterpret_cast<const char*>(current_); }
    // At the terminating zero. A sequence that decodes to code 0 (such as C0 80)
    // is a character, not the end.
    bool at_end() const { return *current_ == 0; }

    // Moves to the next character.
    void step() {
        current_ = next_;
        const unsigned lead = *next_;
        if (lead == 0) {
            code_ = 0;
            return;
        }
        const unsigned length = lead < 0xC0   ? 1
                                : lead < 0xE0 ? 2
                                : lead < 0xF0 ? 3
                                : lead < 0xF8 ? 4
                                : lead < 0xFC ? 5
                                              : 6;
        uint32_t code = 0;
        for (unsigned i = 0; i < length; ++i) {
            const unsigned unit = next_[i];
            if (unit == 0) {
                // Cut short by the end of the text: the lead byte stands for
                // itself and the zero stays the next character.
                code_ = lead;
                next_ += i;
                return;
            }
            code += unit;
            if (i + 1 < length) {
                code <<= 6;
            }
        }
        static constexpr uint32_t kOffsets[7] = {0,         0,          0x3080,    0xE2080,
                                                 0x3C82080, 0xFA082080, 0x82082080};
        code_ = code - kOffsets[length];
        next_ += length;
    }

private:
    const unsigned char* current_;
    const unsigned char* next_;
    uint32_t code_ = 0;
};

template <>
class UnicodeStringIterator<char16_t> {
public:
    explicit UnicodeStringIterator(const char16_t* text) : current_(text), next_(text) { step(); }

    uint32_t operator*() const { return code_; }
    const char16_t* position() const { return current_; }
    bool at_end() const { return *current_ == 0; }

    void step() {
        current_ = next_;
        uint32_t code = *next_;
        if (code == 0) {
            code_ = 0;
            return;
        }
        ++next_;
        if (code >= 0xD800 && code <= 0xDBFF && *next_ >= 0xDC00 && *next_ <= 0xDFFF) {
            code = ((code - 0xD800) << 10) + (static_cast<uint32_t>(*next_) - 0xDC00) + 0x10000;
            ++next_;
        }
        code_ = code;
    }

private:
    const char16_t* current_;
    const char16_t* next_;
    uint32_t code_ = 0;
};
