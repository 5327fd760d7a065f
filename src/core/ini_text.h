// INI text: the one reader and writer of the text form that every settings,
// world, level, data and save file of the game uses.
//
// The reader is a line parser that hands each (group, item, value) triple to a
// handler in text order and stores nothing itself. The writer turns ordered
// group/item data back into text. The format is byte-oriented: names and values
// are byte strings, no character set is assumed, and nothing is quoted or
// escaped. Depends on nothing but the standard library.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

// Items of one group, and groups by name. std::string compares bytes as
// unsigned char, so both maps are ordered by unsigned byte value with a prefix
// coming first (the group "" before every other group).
using IniGroup = std::map<std::string, std::string>;
using IniData = std::map<std::string, IniGroup>;

// Group names longer than this are cut to their first kIniGroupNameMax bytes.
inline constexpr std::size_t kIniGroupNameMax = 49;

// Receives one item. The views live only for the call; copy what you keep.
// A non-zero result accepts the item; 0 marks its line as bad.
using IniHandler = int (*)(void* user, std::string_view group, std::string_view item,
                           std::string_view value);

// Reads lines until the stream ends. Returns 0 when every line was good,
// otherwise the number (from 1) of the first bad line; bad lines are skipped
// and the lines after them are still handed over.
int parse_ini_stream(std::istream& input, IniHandler handler, void* user);

// Reads the file as text (a CR LF pair counts as one LF, a byte 0x1A ends the
// text). Returns -1 without calling the handler when the file cannot be opened
// or is not a regular file (a folder, FIFO or device), and -1 when a read of
// it fails (the handler has then had the lines before, which are not the whole
// file); otherwise the result of parse_ini_stream.
int parse_ini_file(const std::string& path, IniHandler handler, void* user);

// Parses the string's bytes unchanged. Never returns -1.
int parse_ini_text(std::string_view text, IniHandler handler, void* user);

// Walks forward from pos and stops at the first byte equal to stop, at a ";"
// whose preceding byte within this walk is whitespace, or at end. The byte at
// pos itself is never taken as a comment. With stop '\0' only the ";" or the
// end stops the walk (lines never contain NUL).
const char* scan_until(const char* pos, const char* end, char stop);

// One of the six whitespace bytes: space, tab, LF, VT, FF, CR.
bool is_ini_space(char c);

// Writes the data as text with LF line ends: per group "[name]", then
// "item=value" lines, then one empty line. Empty data writes nothing.
void write_ini_text(std::ostream& output, const IniData& data);

// Whether an item written under this name reads back under the same name. It
// does not for a name with "=", a leading ";", "#" or "[", a blank before a
// ";", blanks at either end, or a line break, NUL or 0x1A byte. Names of items,
// reactions and songs become keys of the save file, so the world loader and
// the save writer ask this.
bool ini_key_reads_back(std::string_view key);

// Reads one double the way a formatted stream extraction does: leading
// whitespace skipped, then the longest decimal number there ("12abc" is 12,
// "0x10" is 0, ".5" is 0.5); the default when none can be read ("inf", "abc",
// "", or a number out of range).
double parse_number(std::string_view text, double default_value);
