// Bitmap text: the pass over the frame's text objects at the end of every tick,
// and the loops that lay a text out as glyph sprites. A text object whose text
// changed gets a request (a Text Generator at its place, with its margins,
// alignments and style); "Blit Text" reads the request's metrics from its
// parameter string, "Blit Word" takes the text word by word with its wraps,
// breaks and alignment, and "Blit Letter" makes one Text Blitter per character
// at the pen. The Auto Blitter remembers, per owner key (the text object's
// serial id in decimal), the text whose glyphs are on screen. Depends on the
// bitmap-text types (objects/bitmap_text_types.h), the object factory, the
// Text kind, the INI kind and the string helpers.
#include "gameplay/effects/bitmap_text.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "core/ini_text.h"
#include "core/numeric.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/type_groups.h"
#include "objects/bitmap_text_types.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/frame_object.h"
#include "runtime/ini.h"
#include "runtime/selection.h"
#include "runtime/text.h"

namespace {

namespace generator = text_generator;
namespace glyph = text_blitter;
namespace info = last_text_info;

const std::string kBlitWord = "Blit Word";
const std::string kBlitLetter = "Blit Letter";
const std::string kBlitText = "Blit Text";

// Parts of a string run at most this long in the event code's substring calls.
constexpr int kMaxSubstring = 65535;

constexpr char kBlank = ' ';
constexpr char kLineBreak = '\\';
constexpr char kSectionBreak = '|';

// The text objects' layout settings, by paragraph.
constexpr int kMarginParagraph = 1;
constexpr int kOffsetParagraph = 2;
constexpr int kVerticalAlignParagraph = 3;
constexpr int kHorizontalAlignParagraph = 4;
constexpr int kStyleParagraph = 5;

// The pass's scratch flag: 1 while the object being looked at has its bitmap
// flag off. Other events use the same global value as their own scratch flag.
constexpr unsigned kScratchFlag = global_value::kLoadDefaultSavegame;

// Box edges of get_box_edge.
constexpr int kLeftEdge = 0;
constexpr int kRightEdge = 2;

// The keys of a parameter string, in the order they are read; the character
// set goes to a string, the others are added to a value.
struct ParameterKey {
    const char* key;
    int value_index;  // -1: the character set
    double fallback;
};
constexpr ParameterKey kParameterKeys[] = {
    {"Character Set=", -1, 0},
    {"Word Spacing=", generator::kWordSpacing, bitmap_text::kDefaultWordSpacing},
    {"Line Height=", generator::kLineHeight, bitmap_text::kDefaultLineHeight},
    {"Letter Spacing=", generator::kLetterSpacing, bitmap_text::kDefaultLetterSpacing},
    {"Separator Height=", generator::kSeparatorHeight, bitmap_text::kDefaultSeparatorHeight},
};

double value(const FrameObject& object, int index) {
    return object.alterables->get(static_cast<unsigned>(index));
}
void set_value(FrameObject& object, int index, double v) {
    object.alterables->set(static_cast<unsigned>(index), v);
}
const std::string& string_of(const FrameObject& object, int index) {
    return object.alterable_strings->view(static_cast<unsigned>(index));
}
void set_string(FrameObject& object, int index, const std::string& text) {
    object.alterable_strings->set(static_cast<unsigned>(index), text);
}

// The selection every layout event starts from: the requests not finished
// yet (value 8 is 0) that also pass the event's own condition, in list order.
// An event whose selection is empty does nothing. Finished requests stay in
// the list until the end of the tick, so two requests of one tick never meet.
template <class Condition>
ObjectList open_requests(Frame& frame, Condition condition) {
    ObjectList open;
    for (FrameObject* request : frame.get_instances(type::TextGenerator)) {
        if (value(*request, generator::kFinished) == 0 && condition(*request)) {
            open.push_back(request);
        }
    }
    return open;
}
ObjectList open_requests(Frame& frame) {
    return open_requests(frame, [](const FrameObject&) { return true; });
}

const std::string& rest_of(const FrameObject& request) {
    return string_of(request, generator::kText);
}
// The rest of the text without its first character.
void use_first_character(FrameObject& request) {
    set_string(request, generator::kText, string_mid(rest_of(request), 1, kMaxSubstring));
}

bool begins_with(const std::string& text, char c) {
    return !text.empty() && text.front() == c;
}

// The glyphs whose value `index` is still 0. Every run of the layout sets that
// value on every glyph of the frame, and glyphs are only ever appended to the
// type's list, so the ones still at 0 are its tail: walking back from the end
// finds them without visiting the frame's older glyphs.
ObjectList glyphs_still_zero(Frame& frame, int index) {
    const ObjectList& glyphs = frame.get_instances(type::TextBlitter);
    std::size_t first = glyphs.size();
    while (first > 0 && value(*glyphs[first - 1], index) == 0) {
        --first;
    }
    ObjectList tail;
    for (std::size_t i = first; i < glyphs.size(); ++i) {
        tail.push_back(glyphs[i]);
    }
    return tail;
}

// Every glyph of the frame: value `index` := 1.
void mark_every_glyph(Frame& frame, int index) {
    for (FrameObject* made : glyphs_still_zero(frame, index)) {
        set_value(*made, index, 1);
    }
}

// Reads one key of the request's parameter string into its value or string.
// A spacing or height that reads as 0, a negative number or no number takes
// the default instead: 0 would pile the glyphs or lines on each other.
void read_parameter(FrameObject& request, const ParameterKey& key) {
    const std::string& parameters = string_of(
        request, generator::kParameters + truncate_to_int(value(request, generator::kStyle)));
    const std::string name = key.key;
    std::string scratch = string_mid(
        parameters, static_cast<unsigned>(find_string(parameters, name, 0) + string_length(name)),
        kMaxSubstring);
    const int blank = find_string(scratch, std::string(1, kBlank), 0);
    if (blank >= 0) {
        scratch = string_left(scratch, blank);
    }
    set_string(request, generator::kScratch, scratch);
    if (key.value_index < 0) {
        set_string(request, generator::kCharacterSet, scratch);
        return;
    }
    const double read = value(request, key.value_index) + parse_number(scratch, 0);
    if (read > 0) {
        set_value(request, key.value_index, read);
        return;
    }
    std::cout << "Bitmap text: " << name << scratch << " is not a positive number; using "
              << key.fallback << std::endl;
    set_value(request, key.value_index, key.fallback);
}

// The owner key of a text object: its serial id in decimal.
std::string owner_key(const FrameObject& object) {
    return object.get_ref().to_string();
}

// Destroys the glyphs that carry the owner key.
void destroy_glyphs_of(Frame& frame, const std::string& key) {
    for (FrameObject* made : frame.get_instances(type::TextBlitter)) {
        if (string_of(*made, glyph::kOwner) == key) {
            made->destroy();
        }
    }
}

// The text a request is given: at most kMaxTextGlyphs characters.
std::string text_for_request(const std::string& text) {
    if (string_length(text) <= bitmap_text::kMaxTextGlyphs) {
        return text;
    }
    std::cout << "Bitmap text of " << text.size() << " characters cut to "
              << bitmap_text::kMaxTextGlyphs << std::endl;
    return string_left(text, bitmap_text::kMaxTextGlyphs);
}

}  // namespace

void Frame5::block_text_pass() {
    event();
    EventSelection selection(*this);
    for (FrameObject* text : selection.of_group(kTextTypeGroup)) {
        if (!foreach_auto_blit(*text)) {
            break;
        }
    }
}

bool Frame5::foreach_auto_blit(FrameObject& object) {
    // Every type of the text type group is a Text.
    Text& text = static_cast<Text&>(object);
    INI& memory = ini_object(type::AutoBlitter);
    const std::string key = owner_key(text);
    const bool bitmap = text.style_byte0 != 0;
    // Nothing the first four events do changes the text or its entry before
    // the fourth records it, so "changed" holds for all four alike.
    const bool changed = bitmap && text.text != memory.get_string(key, "");

    // The old glyphs go.
    event();
    if (changed) {
        destroy_glyphs_of(*this, key);
    }

    // The request, at the object's place on its layer.
    event();
    if (changed) {
        EventSelection selection(*this);
        FrameObject* made = create_object_of_type(type::TextGenerator, text.x, text.y).object;
        if (made == nullptr) {
            return true;
        }
        FrameObject& request = selection.create(made, static_cast<unsigned>(text.layer));
        const double margin = parse_number(text.get_paragraph(kMarginParagraph), 0);
        set_value(request, generator::kStyle, parse_number(text.get_paragraph(kStyleParagraph), 0));
        request.set_x(truncate_to_int(request.x + margin));
        request.set_y(
            truncate_to_int(request.y + parse_number(text.get_paragraph(kOffsetParagraph), 0)));
        set_value(request, generator::kLineWidth,
                  (text.get_box_edge(kRightEdge) - text.get_box_edge(kLeftEdge)) - margin * 2);
        set_string(request, generator::kText, text_for_request(text.text));
        set_string(request, generator::kOwner, key);
        set_string(request, generator::kHorizontalAlign,
                   text.get_paragraph(kHorizontalAlignParagraph));
        set_string(request, generator::kVerticalAlign, text.get_paragraph(kVerticalAlignParagraph));
    }

    // Capitals: a to z only, and only while the bitmap flag is on.
    event();
    if (changed && text.style_byte1 != 0) {
        for (FrameObject* request : get_instances(type::TextGenerator)) {
            set_string(*request, generator::kText, to_upper(string_of(*request, generator::kText)));
        }
    }

    // The entry keeps the text as the object holds it (not upper-cased, not
    // cut), so an unchanged text is never laid out again.
    event();
    if (changed) {
        memory.set_string(key, text.text);
        loop(kBlitText, 1, &Frame5::loop_blit_text);
    }

    // A text object switched off loses its glyphs and its entry.
    event();
    global_values->set(kScratchFlag, 1);
    event();
    if (bitmap) {
        global_values->set(kScratchFlag, 0);
    }
    event();
    if (global_values->get(kScratchFlag) == 1 && memory.has_item(key)) {
        destroy_glyphs_of(*this, key);
    }
    event();
    if (global_values->get(kScratchFlag) == 1 && memory.has_item(key)) {
        memory.delete_item(key);
    }
    return true;
}

void Frame5::loop_blit_text() {
    event();
    const ObjectList requests = open_requests(*this);
    if (requests.empty()) {
        return;
    }
    for (FrameObject* request : requests) {
        set_value(*request, generator::kLineStart, request->x);
    }
    for (const ParameterKey& key : kParameterKeys) {
        for (FrameObject* request : requests) {
            read_parameter(*request, key);
        }
    }
    ObjectValues& measure = values_of(type::LastTextInfo);
    measure.set(info::kWidestLine, 0);
    measure.set(info::kLineAdvance, 0);
    loop_until_stopped(kBlitWord, &Frame5::loop_blit_word);
}

// Below, where an event reads one value of a request it reads the first
// selected one; where it sets something it sets it on every selected one.
void Frame5::loop_blit_word() {
    ObjectValues& measure = values_of(type::LastTextInfo);
    const auto measure_line = [&measure](const FrameObject& request) {
        measure.set(info::kWidestLine, std::max(measure.get(info::kWidestLine),
                                                request.x - value(request, generator::kLineStart)));
    };

    // The word runs to the first blank, line break or section break.
    event();
    for (FrameObject* request : open_requests(*this)) {
        set_value(*request, generator::kWordLength,
                  std::max(0, find_string(rest_of(*request) + kBlank, std::string(1, kBlank), 0)));
    }
    for (const char word_end : {kLineBreak, kSectionBreak}) {
        event();
        const std::string mark(1, word_end);
        const auto break_inside_word = [&mark](const FrameObject& request) {
            const int at = find_string(rest_of(request), mark, 0);
            return at >= 0 && at < value(request, generator::kWordLength);
        };
        for (FrameObject* request : open_requests(*this, break_inside_word)) {
            set_value(*request, generator::kWordLength, find_string(rest_of(*request), mark, 0));
        }
    }

    // Its letters, from the pen.
    event();
    {
        const ObjectList requests = open_requests(
            *this, [](const FrameObject& request) { return !rest_of(request).empty(); });
        if (!requests.empty()) {
            for (FrameObject* request : requests) {
                set_value(*request, generator::kWordStart, request->x);
            }
            loop(kBlitLetter, value(*requests.front(), generator::kWordLength),
                 &Frame5::loop_blit_letter);
        }
    }

    // A word that reaches the end of the line moves, with the pen, to the
    // start of the next one.
    event();
    {
        const ObjectList requests = open_requests(*this, [](const FrameObject& request) {
            return value(request, generator::kLineStart) + value(request, generator::kLineWidth) <=
                   request.x;
        });
        const ObjectList word = glyphs_still_zero(*this, glyph::kWordPlaced);
        if (!requests.empty() && !word.empty()) {
            const FrameObject& first = *requests.front();
            const double back =
                value(first, generator::kWordStart) - value(first, generator::kLineStart);
            const double down = value(first, generator::kLineHeight);
            measure.add(info::kLineAdvance, down);
            for (FrameObject* made : word) {
                made->set_x(truncate_to_int(made->x - back));
                made->set_y(truncate_to_int(made->y + down));
            }
            for (FrameObject* request : requests) {
                request->set_x(
                    truncate_to_int(request->x - (value(*request, generator::kWordStart) -
                                                  value(*request, generator::kLineStart))));
                request->set_y(
                    truncate_to_int(request->y + value(*request, generator::kLineHeight)));
            }
        }
    }

    // A blank moves the pen by the word spacing.
    event();
    {
        const ObjectList requests = open_requests(*this, [](const FrameObject& request) {
            return begins_with(rest_of(request), kBlank);
        });
        if (!requests.empty()) {
            measure_line(*requests.front());
            for (FrameObject* request : requests) {
                use_first_character(*request);
                request->set_x(
                    truncate_to_int(request->x + value(*request, generator::kWordSpacing)));
            }
        }
    }

    // A line break and a section break start a new line, one line height or
    // one separator height lower.
    const struct {
        char mark;
        int height;
    } breaks[] = {{kLineBreak, generator::kLineHeight},
                  {kSectionBreak, generator::kSeparatorHeight}};
    for (const auto& line_break : breaks) {
        event();
        const ObjectList requests = open_requests(*this, [&line_break](const FrameObject& request) {
            return begins_with(rest_of(request), line_break.mark);
        });
        if (!requests.empty()) {
            measure_line(*requests.front());
            measure.add(info::kLineAdvance, value(*requests.front(), line_break.height));
            for (FrameObject* request : requests) {
                request->set_x(truncate_to_int(value(*request, generator::kLineStart)));
                request->set_y(truncate_to_int(request->y + value(*request, line_break.height)));
                use_first_character(*request);
            }
        }
    }

    // From now on only the next word's glyphs can wrap.
    event();
    if (!open_requests(*this).empty()) {
        mark_every_glyph(*this, glyph::kWordPlaced);
    }

    // The end of the text: the last line is measured, the text is aligned as
    // a block, and the request ends.
    const auto text_used_up = [](const FrameObject& request) { return rest_of(request).empty(); };
    event();
    {
        const ObjectList requests = open_requests(*this, text_used_up);
        if (!requests.empty()) {
            measure_line(*requests.front());
        }
    }
    event();
    {
        const ObjectList requests = open_requests(*this, [&](const FrameObject& request) {
            return text_used_up(request) &&
                   string_of(request, generator::kHorizontalAlign) == "Center";
        });
        const ObjectList text = glyphs_still_zero(*this, glyph::kTextFinished);
        if (!requests.empty() && !text.empty()) {
            // Two cuts toward zero: the block moves left by half its widest
            // line, then right by half the line width.
            const double widest = measure.get(info::kWidestLine);
            for (FrameObject* made : text) {
                made->set_x(truncate_to_int(made->x - widest / 2));
            }
            const double line_width = value(*requests.front(), generator::kLineWidth);
            for (FrameObject* made : text) {
                made->set_x(truncate_to_int(made->x + line_width / 2));
            }
        }
    }
    event();
    {
        const ObjectList requests = open_requests(*this, [&](const FrameObject& request) {
            return text_used_up(request) &&
                   string_of(request, generator::kVerticalAlign) == "Middle";
        });
        const ObjectList text = glyphs_still_zero(*this, glyph::kTextFinished);
        if (!requests.empty() && !text.empty()) {
            const double advance = measure.get(info::kLineAdvance);
            for (FrameObject* made : text) {
                made->set_y(truncate_to_int(made->y - advance / 2));
            }
        }
    }
    event();
    {
        const ObjectList requests = open_requests(*this, text_used_up);
        if (!requests.empty()) {
            mark_every_glyph(*this, glyph::kTextFinished);
            for (FrameObject* request : requests) {
                request->destroy();
                set_value(*request, generator::kFinished, 1);
            }
            set_loop_running(loop_running, kBlitWord, false);
        }
    }
}

void Frame5::loop_blit_letter() {
    event();
    const ObjectList requests = open_requests(*this);
    if (requests.empty()) {
        return;
    }
    const FrameObject& request = *requests.front();
    FrameObject* made = create_object_of_type(type::TextBlitter, request.x, request.y).object;
    if (made == nullptr) {
        return;
    }
    add_object(made, static_cast<unsigned>(request.layer));
    Active& letter = static_cast<Active&>(*made);
    letter.set_animation(
        truncate_to_int(glyph::kGlyphAnimation + value(request, generator::kStyle)));
    // The character's place in the set, -1 when it is not there (frame 0).
    const std::string& rest = rest_of(request);
    const std::size_t found =
        rest.empty() ? 0 : string_of(request, generator::kCharacterSet).find(rest.front());
    letter.force_frame(found == std::string::npos ? 0 : static_cast<int>(found) + 1);
    set_string(letter, glyph::kOwner, string_of(request, generator::kOwner));
    // The pen moves by the glyph's advance (its action point) and the spacing.
    for (FrameObject* open : requests) {
        open->set_x(
            truncate_to_int(letter.get_action_x() + value(*open, generator::kLetterSpacing)));
        use_first_character(*open);
    }
}
