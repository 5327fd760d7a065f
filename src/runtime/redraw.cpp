// The redraw; see redraw.h.
#include "runtime/redraw.h"

#include <GL/glew.h>

#include <algorithm>
#include <utility>

#include "core/tuning.h"
#include "graphics/shaded_pixels.h"
#include "runtime/draw_boxes.h"
#include "runtime/game_manager.h"

namespace {

// Redraws that cover more than this share of the screen draw the whole frame:
// past it, drawing the draws that meet each box costs about what drawing every
// draw once does.
constexpr double kMostRedrawnShare = 0.75;

// Draws the same this many times in a row are kept: one that changes every
// few ticks (an animation) would cost a new copy of the kept draws each time,
// and eight ticks is longer than the game's quick animations hold a picture.
constexpr unsigned kKeepAfterDraws = 8;

// The key's box on the target, at its draw origin.
TargetBox box_of(const DrawKey& key) {
    return {key.left + key.origin_x, key.top + key.origin_y, key.right + key.origin_x,
            key.bottom + key.origin_y};
}

// The boxes of both keys on the target, in whole pixels.
TargetBox changed_box(const DrawKey& key, const DrawKey& last_key) {
    TargetBox changed = box_of(key);
    changed.add(box_of(last_key));
    return changed.on_target();
}

// Sets the scissor to the box; GL counts its rows from the bottom.
void scissor_to(const PixelBox& box) {
    glScissor(box.left, tuning::kLogicalHeight - box.bottom, box.right - box.left,
              box.bottom - box.top);
}

}  // namespace

Redraw::Redraw(GameManager* manager) : manager_(manager) {}

bool Redraw::draw(DrawnScene& scene, std::vector<DrawKey> keys, bool complete) {
    const bool keyed = by_keys();
    if (manager_ != nullptr) {
        copies_.set_source(manager_->offscreen_texture, manager_->offscreen_framebuffer);
    }
    drawn_boxes_.assign(1, PixelBox{0, 0, tuning::kLogicalWidth, tuning::kLogicalHeight});
    const bool holds_last = keyed && complete_ && manager_->offscreen_redraw == this;
    if (!keyed || is_plain_drawing()) {
        scene.draw_keys(0, SIZE_MAX);
        if (keyed) {
            // The target holds the frame as it stands: its keys are the
            // last draw's (their ages go on). Equal to those it held, they
            // drew the same pixels.
            const bool same = complete && holds_last && keys.size() == draws_.size() &&
                              same_from_start(keys) == keys.size();
            take_keys(std::move(keys), false);
            if (same) {
                drawn_boxes_.clear();
            } else {
                // The reading draws' own copies were made under other draws.
                forget_reading_slots();
            }
            complete_ = complete;
            manager_->offscreen_redraw = this;
        }
        return !drawn_boxes_.empty();
    }
    std::vector<PixelBox> boxes;
    std::vector<bool> partial;
    const bool redraw = complete && holds_last && find_redrawn_boxes(keys, boxes, partial);
    complete_ = complete;
    take_keys(std::move(keys), true);
    for (std::size_t k = 0; k < partial.size() && k < draws_.size(); ++k) {
        draws_[k].partial = partial[k];
    }
    const std::size_t kept = keep_draws(scene);
    if (redraw) {
        redraw_boxes(scene, boxes, kept);
    } else {
        if (kept > 0) {
            copy_kept_box(drawn_boxes_.front());
        }
        if (complete) {
            // Each reading draw copies whole what lies under it, into its own copy.
            scene.draw_keys(kept, SIZE_MAX, [this](std::size_t k) {
                plan_reading_draw(k, nullptr);
                return true;
            });
        } else {
            scene.draw_keys(kept, SIZE_MAX);
        }
    }
    if (complete) {
        note_reading_slots();
    } else {
        forget_reading_slots();
    }
    copies_.plan({});
    manager_->offscreen_redraw = this;
    return !drawn_boxes_.empty();
}

bool Redraw::by_keys() const {
    return manager_ != nullptr && manager_->kept_draws.framebuffer != 0;
}

void Redraw::end_visit() {
    complete_ = false;
    forget_reading_slots();
    copies_.release();
}

void Redraw::take_keys(std::vector<DrawKey> keys, bool age) {
    // How many keys stayed the same from the first on: those draws' ages go on.
    const std::size_t same = same_from_start(keys);
    std::vector<TrackedDraw> draws(keys.size());
    int next_slot = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        TrackedDraw& draw = draws[k];
        draw.key = std::move(keys[k]);
        if (age) {
            draw.age = k < same ? draws_[k].age + 1 : 0;
        } else {
            draw.age = k < draws_.size() ? draws_[k].age : 0;
        }
        if (draw.key.shader_key.reads_under) {
            draw.slot = next_slot++;
        }
        draw.holds_copy = k < draws_.size() && draws_[k].holds_copy &&
                          draws_[k].slot == draw.slot && draws_[k].key == draw.key;
    }
    draws_ = std::move(draws);
}

// The boxes on the target that the changed draws touch, before and now, and
// what a draw that reads what lies under it shows differently for them. Such
// a draw reads only inside its box. When it did not change, knows how far a
// pixel of it reads, and its own copy still holds what lay under it at its
// last draw, it is drawn again, and what lies under it copied, only inside
// the boxes grown by that reach: elsewhere what lies under it is as it was,
// and so is what it shows. This goes in draw order, so that what such a draw
// shows differently counts as changed under the draws after it. Any other
// reading draw that a box meets is drawn again whole, over a copy of all it
// reads, and its box is redrawn whole.
bool Redraw::find_redrawn_boxes(const std::vector<DrawKey>& keys, std::vector<PixelBox>& boxes,
                                std::vector<bool>& partial) const {
    if (keys.size() != draws_.size()) {
        return false;
    }
    std::vector<TargetBox> changed;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k] == draws_[k].key) {
            continue;
        }
        if (const TargetBox box = changed_box(keys[k], draws_[k].key); !box.empty()) {
            changed.push_back(box);
        }
    }
    partial.assign(keys.size(), false);
    std::vector<std::size_t> whole;  // the keys of the reading draws drawn again whole
    int slot = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const ShaderKey& shader_key = keys[k].shader_key;
        if (!shader_key.reads_under) {
            continue;
        }
        const int own_slot = slot++;
        const TargetBox read = box_of(keys[k]).on_target();
        if (read.empty()) {
            continue;
        }
        const TrackedDraw& last = draws_[k];
        partial[k] = keys[k] == last.key && shader_key.reach_x >= 0 && last.holds_copy &&
                     last.slot == own_slot && copies_.slot_copied_through_memory(own_slot);
        if (!partial[k]) {
            // What it shows changes where what lies under it changed.
            if (any_meets(changed, read)) {
                changed.push_back(read);
            } else {
                whole.push_back(k);
            }
            continue;
        }
        // A grown box that a box already changed holds adds no pixel: lenses
        // stacked in one place (the water's distortions) would otherwise
        // double the boxes at each lens.
        const std::size_t before = changed.size();
        for (std::size_t i = 0; i < before; ++i) {
            if (!changed[i].meets(read)) {
                continue;
            }
            const TargetBox grown =
                changed[i].grown(shader_key.reach_x, shader_key.reach_y).inside(read);
            if (std::none_of(changed.begin(), changed.end(),
                             [&](const TargetBox& box) { return box.holds(grown); })) {
                changed.push_back(grown);
            }
        }
    }
    // A box that a later reading draw adds, or two boxes joined, may meet one
    // whose box nothing changed under: drawn again at all, it is drawn again
    // whole, as it was (until every such draw that a box meets lies whole in
    // the boxes).
    for (bool added = true; added;) {
        join_near_boxes(changed);
        added = false;
        for (auto k = whole.begin(); k != whole.end();) {
            const TargetBox read = box_of(keys[*k]).on_target();
            if (any_meets(changed, read)) {
                changed.push_back(read);
                k = whole.erase(k);
                added = true;
            } else {
                ++k;
            }
        }
    }
    boxes = disjoint_boxes(changed);
    double area = 0;
    for (const PixelBox& box : boxes) {
        area += TargetBox::of(box).area();
    }
    return area <= kMostRedrawnShare * tuning::kLogicalWidth * tuning::kLogicalHeight;
}

void Redraw::plan_reading_draw(std::size_t key, const std::vector<PixelBox>* boxes) {
    TrackedDraw& draw = draws_[key];
    if (draw.slot < 0) {
        return;
    }
    copies_.plan({.slot = draw.slot,
                  .boxes = boxes != nullptr && draw.partial ? boxes : nullptr,
                  .copy = !draw.copied});
    draw.copied = true;
}

void Redraw::note_reading_slots() {
    std::size_t slots = 0;
    for (TrackedDraw& draw : draws_) {
        if (draw.slot >= 0) {
            draw.holds_copy = draw.holds_copy || draw.copied;
            ++slots;
        }
    }
    // A slot past the reading draws holds a copy that nothing reads.
    copies_.release_slots(slots);
}

void Redraw::forget_reading_slots() {
    for (TrackedDraw& draw : draws_) {
        draw.holds_copy = false;
    }
    copies_.release_slots(0);
}

void Redraw::redraw_boxes(DrawnScene& scene, const std::vector<PixelBox>& boxes, std::size_t kept) {
    drawn_boxes_ = boxes;
    // The kept first draws stand in for the clear and those draws. The boxes
    // do not meet, so they are all copied in before any box is drawn: a copy
    // into the target waits for the renderer to finish every draw queued
    // into it, which with its threads costs a hand-over each time.
    if (kept > 0) {
        for (const PixelBox& box : boxes) {
            copy_kept_box(box);
        }
    }
    // The draws go in stretches, each reading draw one of its own: every box
    // is drawn up to such a draw before it copies what lies under it, once
    // for all the boxes, and no box draws what lies over it before the copy.
    // The clear is a draw like the others here: when the first draw reads,
    // every box is cleared before it.
    std::vector<std::size_t> starts{kept};
    for (std::size_t k = kept; k < draws_.size(); ++k) {
        if (draws_[k].slot >= 0) {
            if (k > starts.back()) {
                starts.push_back(k);
            }
            starts.push_back(k + 1);
        }
    }
    starts.push_back(SIZE_MAX);
    glEnable(GL_SCISSOR_TEST);
    for (std::size_t stretch = 0; stretch + 1 < starts.size(); ++stretch) {
        if (starts[stretch] >= draws_.size()) {
            break;
        }
        for (const PixelBox& box : boxes) {
            scissor_to(box);
            const TargetBox in = TargetBox::of(box);
            scene.draw_keys(starts[stretch], starts[stretch + 1], [&](std::size_t k) {
                if (!in.meets(box_of(draws_[k].key))) {
                    return false;
                }
                plan_reading_draw(k, &drawn_boxes_);
                return true;
            });
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

std::size_t Redraw::keep_draws(DrawnScene& scene) {
    // A draw that reads what lies under it reads the frame's target, not the
    // kept draws': the kept draws end before the first.
    std::size_t stable = 0;
    while (stable < draws_.size() && draws_[stable].age >= kKeepAfterDraws &&
           !draws_[stable].key.shader_key.reads_under) {
        ++stable;
    }
    std::size_t kept = kept_count();
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &target);
    if (stable > kept && stable > 1) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, manager_->kept_draws.framebuffer);
        scene.draw_keys(0, stable);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(target));
        kept_keys_.clear();
        for (std::size_t k = 0; k < stable; ++k) {
            kept_keys_.push_back(draws_[k].key);
        }
        manager_->kept_draws_owner = this;
        kept = stable;
    }
    return kept;
}

std::size_t Redraw::kept_count() const {
    const bool holds = manager_->kept_draws_owner == this && !kept_keys_.empty() &&
                       same_from_start(kept_keys_) == kept_keys_.size();
    return holds ? kept_keys_.size() : 0;
}

std::size_t Redraw::same_from_start(const std::vector<DrawKey>& keys) const {
    const std::size_t most = std::min(keys.size(), draws_.size());
    std::size_t same = 0;
    while (same < most && keys[same] == draws_[same].key) {
        ++same;
    }
    return same;
}

void Redraw::copy_kept_box(const PixelBox& box) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &target);
    // Same size, nearest, unscissored: a copy of the pixels as they are. GL
    // counts rows from the bottom.
    const GLint bottom = tuning::kLogicalHeight - box.bottom;
    const GLint top = tuning::kLogicalHeight - box.top;
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, manager_->kept_draws.framebuffer);
    glBlitFramebufferEXT(box.left, bottom, box.right, top, box.left, bottom, box.right, top,
                         GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(target));
    count_shaded_box(box.right - box.left, box.bottom - box.top, ShadedKind::Kept);
    copies_.count_draw();
}
