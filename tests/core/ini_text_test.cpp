// The INI text reader and writer: line rules, results, files and round trips.
#include "core/ini_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/failing_reads.h"
#include "support/temp_dir.h"

namespace {

using Triple = std::tuple<std::string, std::string, std::string>;
using Triples = std::vector<Triple>;

// Appends each group, item and value to the Triples that user points to, and returns 1 to accept
// it. The parsers treat a 0 return as a refusal that makes the line bad (see
// RefusedItemMakesItsLineBad).
int record(void* user, std::string_view group, std::string_view item, std::string_view value) {
    static_cast<Triples*>(user)->emplace_back(group, item, value);
    return 1;
}

// The parser's result together with every triple handed to record. In these tests 0 means every
// line was good, a positive number is the 1-based number of the first bad line, and -1 means a
// file could not be opened or read.
struct Parsed {
    int result;
    Triples items;
};

Parsed parse_text(std::string_view text) {
    Parsed parsed;
    parsed.result = parse_ini_text(text, record, &parsed.items);
    return parsed;
}

// Same as parse_text, but the file at path is read through parse_ini_file.
Parsed parse_file(const std::string& path) {
    Parsed parsed;
    parsed.result = parse_ini_file(path, record, &parsed.items);
    return parsed;
}

// Each line is followed by the probe "z=z", whose group shows what a group line
// selected and which proves that the lines after a bad one are still read.
struct LineCase {
    const char* line;
    // Expected result: 1 when the case line itself is bad, 0 when both lines are good.
    int result;
    Triples items;
};

TEST(IniTextLines, SingleLineExamples) {
    // A probe in group "" shows that no group was selected, either because the case line was not a
    // group line or because it was a bad one (for example "[Open").
    const Triple probe{"", "z", "z"};
    const std::vector<LineCase> cases = {
        {"  [Main]  ", 0, {{"Main", "z", "z"}}},
        {"[ Spaced ]", 0, {{" Spaced ", "z", "z"}}},
        {"[Main] rest", 0, {{"Main", "z", "z"}}},
        {"[;x]", 0, {{";x", "z", "z"}}},
        {"[a ;b]", 1, {probe}},
        {"[Open", 1, {probe}},
        {"[]", 0, {probe}},
        {"key = value ; note", 0, {{"", "key", "value"}, probe}},
        {"key=value;more", 0, {{"", "key", "value;more"}, probe}},
        {"key =  ;x", 0, {{"", "key", ";x"}, probe}},
        {"key = a # b", 0, {{"", "key", "a # b"}, probe}},
        {"a:b=c", 0, {{"", "a:b", "c"}, probe}},
        {"a=b:c", 0, {{"", "a", "b:c"}, probe}},
        {"name: value", 0, {{"", "name", "value"}, probe}},
        {"=v", 0, {{"", "", "v"}, probe}},
        {"key=", 0, {{"", "key", ""}, probe}},
        {"word", 1, {probe}},
        {"a ;b=c", 1, {probe}},
        {"   ; note", 0, {probe}},
        {"\t# note", 0, {probe}},
        {"", 0, {probe}},
        {" \t\v\f\r", 0, {probe}},
        // Only the six ASCII whitespace bytes are trimmed; 0xA0 stays.
        {"\xA0k\xA0=\xA0v\xA0", 0, {{"", "\xA0k\xA0", "\xA0v\xA0"}, probe}},
        {"k\v=\fv\t;c", 0, {{"", "k", "v"}, probe}},
        {"k=a\tb  c", 0, {{"", "k", "a\tb  c"}, probe}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        Parsed parsed = parse_text(std::string(c.line) + "\nz=z");
        EXPECT_EQ(parsed.result, c.result);
        EXPECT_EQ(parsed.items, c.items);
    }
    // A NUL ends the line.
    Parsed nul = parse_text(std::string("k=v\0x ;y\nz=z", 12));
    // The explicit length 12 keeps the NUL and the bytes after it in the string. Everything after
    // the NUL on that line is dropped, yet the probe on the next line is still read.
    EXPECT_EQ(nul.result, 0);
    EXPECT_EQ(nul.items, (Triples{{"", "k", "v"}, probe}));
}

TEST(IniTextLines, ScanStopsAtCommentOnlyAfterWhitespaceWithinTheWalk) {
    // Bytes 0 and 5 are spaces. The ';' at 1 and at 6 each follow a space, but the ';' at 3
    // follows 'a'. A '\0' target never matches here, so only a comment or the end stops the walk.
    const std::string s = " ;a;b ;c";
    const char* b = s.data();
    const char* e = b + s.size();
    EXPECT_EQ(scan_until(b, e, '\0') - b, 1);      // ";" after a space
    EXPECT_EQ(scan_until(b + 1, e, '\0') - b, 6);  // first byte is never a comment
    EXPECT_EQ(scan_until(b + 1, e, 'b') - b, 4);
    EXPECT_EQ(scan_until(b + 7, e, '\0'), e);
}

TEST(IniTextLines, ByteOrderMarkOnlyOnFirstLine) {
    EXPECT_EQ(parse_text("\xEF\xBB\xBF[G]\nk=v\n").items, (Triples{{"G", "k", "v"}}));
    Parsed second = parse_text("k=v\n\xEF\xBB\xBF[G]\nj=w\n");
    EXPECT_EQ(second.result, 2);
    EXPECT_EQ(second.items, (Triples{{"", "k", "v"}, {"", "j", "w"}}));
    // Only at the very start: after leading space it is part of the name.
    Parsed spaced = parse_text(" \xEF\xBB\xBF k=v");
    // The leading space is trimmed, but the mark and the space after it stay inside the item name.
    EXPECT_EQ(spaced.items, (Triples{{"", "\xEF\xBB\xBF k", "v"}}));
}

TEST(IniTextLines, GroupNamesAreCutTo49Bytes) {
    const std::string name(60, 'g');
    Parsed parsed = parse_text("[" + name + "]\nk=v");
    // Only the group name is cut: 60 bytes become the first 49, and item names are not cut.
    EXPECT_EQ(parsed.items, (Triples{{name.substr(0, 49), "k", "v"}}));
}

TEST(IniTextLines, EmptyBracketsSelectTheGroupBeforeAnyGroupLine) {
    Parsed parsed = parse_text("a=1\n[G]\nb=2\n[]\nc=3\n");
    EXPECT_EQ(parsed.items, (Triples{{"", "a", "1"}, {"G", "b", "2"}, {"", "c", "3"}}));
}

TEST(IniTextLines, FirstBadLineIsReportedAndLaterLinesStillRead) {
    const std::string text =
        "[A]\n"        // 1
        "x=1\n"        // 2
        "bad\n"        // 3
        "; comment\n"  // 4
        "\n"           // 5
        "y=2\n"        // 6
        "[B\n"         // 7
        "z=3";         // 8, no final line feed
    Parsed parsed = parse_text(text);
    EXPECT_EQ(parsed.result, 3);
    EXPECT_EQ(parsed.items, (Triples{{"A", "x", "1"}, {"A", "y", "2"}, {"A", "z", "3"}}));
}

TEST(IniTextLines, RefusedItemMakesItsLineBad) {
    Triples seen;
    auto refuse_b = [](void* user, std::string_view g, std::string_view i, std::string_view v) {
        static_cast<Triples*>(user)->emplace_back(g, i, v);
        return i == "b" ? 0 : 1;
    };
    EXPECT_EQ(parse_ini_text("a=1\n\nb=2\nb=3\nc=4", refuse_b, &seen), 3);
    EXPECT_EQ(seen.size(), 4u);
}

TEST(IniTextLines, LongLinesAreReadWhole) {
    const std::string key(300000, 'k');
    const std::string value(700000, 'v');
    // Neither the item name (300000 bytes) nor the value (700000 bytes) has a length limit; only
    // the group name is cut to 49.
    Parsed parsed = parse_text("[" + key + "]\n" + key + "=" + value + "\n");
    ASSERT_EQ(parsed.items.size(), 1u);
    EXPECT_EQ(std::get<0>(parsed.items[0]), key.substr(0, 49));
    EXPECT_EQ(std::get<1>(parsed.items[0]), key);
    EXPECT_EQ(std::get<2>(parsed.items[0]), value);
}

TEST(IniTextStream, StreamAndTextAgree) {
    const std::string text = "\xEF\xBB\xBF[G]\nk=v\nbad\n\n[H]\nj : w ;c\n";
    std::istringstream in(text);
    Parsed from_stream;
    from_stream.result = parse_ini_stream(in, record, &from_stream.items);
    Parsed from_text = parse_text(text);
    EXPECT_EQ(from_stream.result, 3);
    EXPECT_EQ(from_stream.result, from_text.result);
    EXPECT_EQ(from_stream.items, from_text.items);
}

TEST(IniTextFile, CrLfAndLfFilesReadAlike) {
    TempDir dir;
    const std::string lf = "[G]\nk = v\nbad\nj=w\n[H]\nx=\n";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Parsed a = parse_file(dir.write("lf.ini", lf));
    Parsed b = parse_file(dir.write("crlf.ini", crlf));
    Parsed c = parse_text(crlf);
    // Result 3 is the "bad" line, and "x=" gives an empty value. Lines b and c show that a CR
    // right before an LF is dropped both from a file and from a string.
    EXPECT_EQ(a.result, 3);
    EXPECT_EQ(a.items, (Triples{{"G", "k", "v"}, {"G", "j", "w"}, {"H", "x", ""}}));
    EXPECT_EQ(b.result, a.result);
    EXPECT_EQ(b.items, a.items);
    EXPECT_EQ(c.result, a.result);
    EXPECT_EQ(c.items, a.items);
}

TEST(IniTextFile, LoneCarriageReturnsSurviveAtEveryReadBoundary) {
    // A CR is dropped only right before an LF, wherever the file is split into
    // reads; a lone CR inside a value stays.
    TempDir dir;
    // With the two bytes of "k=" before the padding, the first lone CR lands at offsets 16372 to
    // 16401. It therefore moves one byte at a time across offset 16384, and the CR LF pairs move
    // with it.
    for (std::size_t pad = 16370; pad < 16400; ++pad) {
        std::string text = "k=" + std::string(pad, 'x') + "\ry\r\nj=\r\r\nq=a\rb";
        Parsed file = parse_file(dir.write("cr.ini", text));
        Parsed mem = parse_text(text);
        ASSERT_EQ(file.result, 0);
        ASSERT_EQ(file.items, mem.items) << pad;
        // The value keeps its lone CR in the middle and ends "\ry".
        ASSERT_EQ(std::get<2>(file.items[0]).substr(pad), "\ry");
    }
}

TEST(IniTextFile, CtrlZEndsTheFileText) {
    TempDir dir;
    const std::string text = "a=1\nb=2\x1A\nc=3\n";
    // In a file the 0x1A byte ends the text, so b=2 is kept and c=3 on the next line is never
    // read.
    EXPECT_EQ(parse_file(dir.write("z.ini", text)).items,
              (Triples{{"", "a", "1"}, {"", "b", "2"}}));
    // A string is read unchanged.
    EXPECT_EQ(parse_text(text).items.size(), 3u);
}

TEST(IniTextFile, OnlyRegularFilesOpen) {
    TempDir dir;
    Triples seen;
    // A missing path and a folder both give -1.
    EXPECT_EQ(parse_ini_file(dir.path() + "/missing.ini", record, &seen), -1);
    EXPECT_EQ(parse_ini_file(dir.path(), record, &seen), -1);
    // A FIFO without a writer must not stall the load; a device is no file.
    ASSERT_EQ(mkfifo(dir.at("fifo.ini").c_str(), 0600), 0);
    // mkfifo made no writer, so this call returns -1 instead of blocking on the open.
    EXPECT_EQ(parse_ini_file(dir.at("fifo.ini"), record, &seen), -1);
    EXPECT_EQ(parse_ini_file("/dev/null", record, &seen), -1);
    // None of the refused paths reached the handler.
    EXPECT_TRUE(seen.empty());
    // An empty regular file is a successful parse with no items.
    EXPECT_EQ(parse_file(dir.write("empty.ini", "")).result, 0);
}

// Lines that are whole so far are not the whole file when a read then fails:
// the parse fails, whether the failure comes at a line's end or inside one.
TEST(IniTextFile, AReadThatFailsMidwayFailsTheParse) {
    TempDir dir;
    const std::string path =
        dir.write("Slot 1.ini", "[Position]\nX=9\nY=7\n[Player]\nSalt=Stored\n");
    EXPECT_EQ(parse_file(path).result, 0);
    for (const std::size_t before_failure : {std::size_t{0}, std::size_t{15}, std::size_t{18}}) {
        const ReadsFailingAfter failing(before_failure);
        EXPECT_EQ(parse_file(path).result, -1) << before_failure;
    }
}

// Bytes compare as unsigned, so the groups order "" < "B" (0x42) < "a" < "b", and the items order
// "z" < "zz" < 0xE9. Each group is written as "[name]", then its item lines, then a blank line.
// Group "" is written as "[]", and empty group "a" gives only its header and the blank line.
TEST(IniTextWriter, OrdersGroupsAndItemsByUnsignedBytes) {
    IniData data;
    data["b"]["x"] = "1";
    data["B"]["y"] = "2";
    data["a"];
    data[""]["\xE9"] = "3";
    data[""]["z"] = "4";
    data[""]["zz"] = "";
    std::ostringstream out;
    write_ini_text(out, data);
    EXPECT_EQ(out.str(), "[]\nz=4\nzz=\n\xE9=3\n\n[B]\ny=2\n\n[a]\n\n[b]\nx=1\n\n");

    std::ostringstream none;
    // Data with no groups writes no bytes at all.
    write_ini_text(none, IniData{});
    EXPECT_EQ(none.str(), "");
}

TEST(IniTextWriter, ReadingTheOutputGivesBackTheData) {
    IniData data;
    data[""]["top"] = "level";
    // The value survives whole because neither ';' nor '#' follows whitespace there.
    data["Group \xC4\xD6"]["key"] = "a # b;c=d:e";
    data["Group \xC4\xD6"]["k:2"] = "";
    // Reading splits at the first '=', so this line comes back as item "" with value "lead=not
    // kept".
    data["x"]["=lead"] = "not kept";  // the text cannot carry an "=" in a name
    // A header with no items never reaches the handler, so the group is erased from the expected
    // data.
    data["empty"];                    // nor a group without items
    std::ostringstream out;
    write_ini_text(out, data);

    IniData back;
    auto store = [](void* user, std::string_view g, std::string_view i, std::string_view v) {
        (*static_cast<IniData*>(user))[std::string(g)][std::string(i)] = v;
        return 1;
    };
    // Result 0 also shows that the "[]" line written for group "" reads back as a good line.
    EXPECT_EQ(parse_ini_text(out.str(), store, &back), 0);
    IniData expected = data;
    expected.erase("empty");
    expected["x"] = {{"", "lead=not kept"}};
    EXPECT_EQ(back, expected);
}

// A key reads back when writing it as "key=value" and reading gives the same name. A leading '['
// makes a group line, and a leading ';' or '#' makes a comment. An '=' splits the line, and a ';'
// after whitespace starts a comment. Outer whitespace is trimmed, a line feed or NUL ends the
// line, and 0x1A ends the file text.
TEST(IniTextWriter, KeysThatDoNotReadBackUnderTheirName) {
    struct Case {
        std::string key;
        bool reads_back;
    } cases[] = {
        {"Salt", true},
        {"Red Salt", true},
        {"a:b", true},
        {"x;y", true},
        {"", true},
        {"[Salt", false},
        {";Salt", false},
        {"#Salt", false},
        {"Salt=Pure", false},
        {"Salt ;old", false},
        {"Salt\t;old", false},
        {" Salt", false},
        {"Salt ", false},
        {"Salt\t", false},
        {"Line\nBreak", false},
        {std::string("Nul\0Byte", 8), false},
        {"End\x1AOf", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini_key_reads_back(c.key), c.reads_back) << "\"" << c.key << "\"";
    }
}

// Leading ASCII whitespace is skipped, then the longest numeric prefix is used: "12abc" gives 12,
// "0x10" stops at 'x' and gives 0, and "+.5e1x" gives 5. The fallback comes back when no digits
// start the text, for "inf" and "nan", for an unfinished exponent like "1e", for overflow like
// 1e999, and after a non-ASCII 0xA0. -12345678901234567 becomes the nearest double, which ends in
// 8.
TEST(IniTextNumbers, ParsesLikeStreamExtraction) {
    const double fallback = -42.5;
    const std::vector<std::pair<const char*, double>> cases = {
        {"12abc", 12},
        {".5", 0.5},
        {"  -3", -3},
        {"0x10", 0},
        {"+.5e1x", 5},
        {"1.5e3", 1500},
        {"007", 7},
        {"100", 100},
        {"-25", -25},
        {"123456789012345", 123456789012345.0},
        {"-12345678901234567", -12345678901234568.0},
        {"12 ", 12},
        {"--1", fallback},
        {"\t\v\n8", 8},
        {"5.", 5},
        {"0.1", 0.1},
        {"abc", fallback},
        {"", fallback},
        {"inf", fallback},
        {"nan", fallback},
        {"-", fallback},
        {".", fallback},
        {"1e", fallback},
        {"1e999", fallback},
        {"\xA0"
         "5",
         fallback},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_number(text, fallback), expected);
    }
    // Negative zero keeps its sign instead of becoming the fallback or +0.
    EXPECT_TRUE(std::signbit(parse_number("-0", 1)));
}

}  // namespace
