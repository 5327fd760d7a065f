// Fuzzes world text through the bitmap text: the input is carved at each
// "\0\0" into the map's caption (a level's "Text"), an item's "Info" (the
// usage text of the inventory), a speech bubble's text, and a parameter
// string; what follows is a request's alignments, "Left"/"Center" and
// "Top"/"Middle" or any bytes, cut at the first "\n". The three texts go to
// their text objects, whose changed texts the pass at the end of the tick
// turns into requests, laid out word by word and blitted glyph by glyph; the
// caption's text also goes out as a request of its own with the parameter
// string and the alignments. One visit serves every input. Besides not
// crashing or hanging, no text may make more glyphs than the cap, and every
// request must be laid out and gone by the end of the tick.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_files.h"
#include "fuzz_play.h"
#include "gameplay/effects/bitmap_text.h"
#include "objects/bitmap_text_types.h"
#include "objects/object_registry.h"
#include "runtime/text.h"
#include "support/level_stage.h"

namespace {

constexpr unsigned kRequestLayer = 7;
const std::string kRequestOwner = "fuzz request";
constexpr int kTextTypes[] = {type::TextObject, type::ItemUsageInfo, type::SpeechBubbleText};

LevelStage* stage = nullptr;

Text& text_object(int type_id) {
    return static_cast<Text&>(*stage->game.first(type_id));
}

// The glyphs of each owner, counted.
std::size_t glyphs_of(const std::string& owner) {
    std::size_t count = 0;
    for (FrameObject* glyph : stage->game.instances(type::TextBlitter)) {
        if (!glyph->destroyed && glyph->alterable_strings->get(text_blitter::kOwner) == owner) {
            ++count;
        }
    }
    return count;
}

void remove_request_glyphs() {
    for (FrameObject* glyph : stage->game.instances(type::TextBlitter)) {
        if (!glyph->destroyed &&
            glyph->alterable_strings->get(text_blitter::kOwner) == kRequestOwner) {
            glyph->destroy();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_files::silence_stdout();
    LevelStage::load_placeholder_pictures(fuzz_files::scratch_dir());
    stage = new LevelStage();
    stage->tick();
    // Shown as bitmap text, as the inventory does once an item is marked.
    text_object(type::ItemUsageInfo).set_style_flag(1);
    text_object(type::SpeechBubbleText).set_style_flag(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz_play::Parts input = fuzz_play::carve(data, size, 4);
    const std::string_view rest = input.rest;
    const std::size_t line_end = rest.find('\n');
    const std::string horizontal(rest.substr(0, line_end));
    const std::string vertical(line_end == std::string_view::npos ? std::string_view()
                                                                  : rest.substr(line_end + 1));

    remove_request_glyphs();
    for (std::size_t i = 0; i < std::size(kTextTypes); ++i) {
        text_object(kTextTypes[i]).set_text(std::string(input.parts[i]));
    }
    FrameObject& request = *place_object(stage->frame, type::TextGenerator, 5, 0, kRequestLayer);
    request.alterables->set(text_generator::kLineWidth, 790);
    // Cut as the pass cuts a text object's text.
    request.alterable_strings->set(
        text_generator::kText, std::string(input.parts[0].substr(0, bitmap_text::kMaxTextGlyphs)));
    request.alterable_strings->set(text_generator::kParameters, std::string(input.parts[3]));
    request.alterable_strings->set(text_generator::kHorizontalAlign, horizontal);
    request.alterable_strings->set(text_generator::kVerticalAlign, vertical);
    request.alterable_strings->set(text_generator::kOwner, kRequestOwner);
    stage->frame.loop("Blit Text", 1, &Frame5::loop_blit_text);
    stage->tick();

    fuzz_play::check(stage->game.instances(type::TextGenerator).empty());
    fuzz_play::check(glyphs_of(kRequestOwner) <= bitmap_text::kMaxTextGlyphs);
    for (int type_id : kTextTypes) {
        const std::string owner = text_object(type_id).get_ref().to_string();
        fuzz_play::check(glyphs_of(owner) <= bitmap_text::kMaxTextGlyphs);
    }
    return 0;
}
