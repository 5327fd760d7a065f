// String and number-to-text helpers of the event language. Strings are byte
// strings and positions count from 0; positions outside the text give the
// empty string (or the part inside it), never an error.
#pragma once

#include <string>
#include <vector>

// Carriage return and line feed, for texts that show line breaks.
extern const std::string newline_string;

// Decimal text, with a leading "-" for negative numbers.
std::string int_to_string(int value);
// At most six significant digits, trailing zeros and point dropped, exponent
// form below 1e-4 and from 1e6 on, with at least three exponent digits:
// 0.1, 2.5, 0.333333, 1.23457e+006.
std::string double_to_string(double value);

int string_length(const std::string& s);
// The first n bytes (all when n exceeds the length or is negative).
std::string string_left(const std::string& s, int n);
// Empty when pos is past the end; else up to n bytes from pos (negative n:
// the rest).
std::string string_mid(const std::string& s, unsigned pos, int n);
// A negative start counts from the end; a start still before the text starts
// at 0, one past it gives the empty string. Negative n takes the rest.
std::string substring(const std::string& s, int start, int n);
// First position >= start where needle occurs, or -1.
int find_string(const std::string& s, const std::string& needle, unsigned start);
// Only the bytes a to z change.
std::string to_upper(const std::string& s);

// Appends every maximal non-empty run of bytes not in delimiters; does not
// clear the list first.
void tokenize_string(const std::string& s, const std::string& delimiters,
                     std::vector<std::string>& out);
// Appends the pieces between delimiters, empty ones included; a delimiter at
// the very end adds no empty last piece and an empty s adds nothing.
void split_string(const std::string& s, char delimiter, std::vector<std::string>& out);
