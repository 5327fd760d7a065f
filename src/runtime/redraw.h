// The redraw: how a frame draws into the game manager's off-screen target
// with no more work than its draws need, every pixel as a plain draw (the
// clear, then every draw) gives it. Each draw tells its key (what it depends
// on, runtime/frame_object.h). When every draw tells it and the target still
// holds this frame's last draw, only the boxes that the draws whose keys
// changed touch (before and now) are drawn again, and where that changes
// what a draw reading what lies under it shows (a lens). Otherwise the
// frame's first draws that stayed the same a while are kept in the manager's
// kept-draws target and copied in whole, in place of the clear and those
// draws. Each reading draw keeps a copy of what lay under it in a slot of
// its own among the background copies (graphics/background_copies.h), which
// the redraw holds, while those copies stay within their bound; one past it
// shares copies and is drawn again whole wherever what it reads changes.
// Depends on runtime/draw_boxes.h, runtime/frame_object.h (DrawKey),
// runtime/game_manager.h and OpenGL.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "graphics/background_copies.h"
#include "graphics/render_target.h"
#include "runtime/frame_object.h"

class GameManager;

// What the redraw draws: a scene's draws in order, each known by the index
// of its key, the clear's (key 0) first.
class DrawnScene {
public:
    // Draws, into the bound target, the draws from key `first` up to (not
    // including) key `end`, of them only those `wanted` takes when given.
    virtual void draw_keys(std::size_t first, std::size_t end,
                           const std::function<bool(std::size_t)>& wanted = {}) = 0;

protected:
    ~DrawnScene() = default;
};

class Redraw {
public:
    // Keeps draws and tells whose draw the target holds through the manager
    // (null: every draw is plain).
    explicit Redraw(GameManager* manager);

    // Whether draws go by their keys (the manager keeps draws): only then
    // are the keys worth collecting.
    bool by_keys() const;
    // Draws the scene into the bound target. `keys` are its draws' keys up
    // to the first that cannot tell its key, the clear's first; `complete`
    // when every draw told it. Returns whether any pixel may have changed
    // since the last draw.
    bool draw(DrawnScene& scene, std::vector<DrawKey> keys, bool complete);
    // The boxes of the target that the last draw drew: the whole target, or
    // where it drew again; none when nothing changed.
    const std::vector<PixelBox>& drawn_boxes() const { return drawn_boxes_; }
    // How many keys the last draw had: about what the next will have.
    std::size_t last_key_count() const { return draws_.size(); }
    // The background copies the scene's reading draws copy into.
    BackgroundCopies& copies() { return copies_; }
    // The visit is over: frees the copies' textures; the next draw is whole.
    void end_visit();

private:
    // One draw of the last frame draw, by its key's index.
    struct TrackedDraw {
        DrawKey key;
        // Draws in a row that this key and every key before it stayed the same.
        unsigned age = 0;
        // Its place among the reading draws, in draw order; -1 when it reads
        // nothing under it.
        int slot = -1;
        // Its slot holds what lay under it as its key now draws it.
        bool holds_copy = false;
        // In the draw under way: its slot was copied, and it copies only
        // inside the redrawn boxes.
        bool copied = false;
        bool partial = false;
    };

    // Takes the keys as the last draw's: ages go on for the first keys that
    // stayed the same, and a slot's copy stays its draw's while the draw and
    // its slot do.
    // `age`: a draw by keys, after which the ages go on; a plain draw keeps them.
    void take_keys(std::vector<DrawKey> keys, bool age);
    // The boxes on the target that the draws whose keys differ from the last
    // draw's touch (before and now), and those where a reading draw shows
    // differently, as boxes that do not meet; marks the reading draws that
    // copy only inside them. False when the keys do not pair up or the boxes
    // cover much of the screen.
    bool find_redrawn_boxes(const std::vector<DrawKey>& keys, std::vector<PixelBox>& boxes,
                            std::vector<bool>& partial) const;
    // Draws again, inside each box, what lies in it, over the last draw:
    // from the kept first draws when they cover `kept` keys.
    void redraw_boxes(DrawnScene& scene, const std::vector<PixelBox>& boxes, std::size_t kept);
    // Brings the kept first draws up to date with the keys just taken;
    // returns how many keys they cover (the clear is the first), 0 when none.
    std::size_t keep_draws(DrawnScene& scene);
    // How many of the keys the kept-draws target holds, when it holds this
    // frame's first draws as they are now; 0 when not.
    std::size_t kept_count() const;
    // How many of the keys, from the first on, equal the last draw's.
    std::size_t same_from_start(const std::vector<DrawKey>& keys) const;
    // Copies the box of the kept-draws target into the bound target.
    void copy_kept_box(const PixelBox& box);
    // Tells the copies how the key's draw, when it reads what lies under it,
    // copies it: only inside the boxes when it may (null: whole), and only at
    // its first draw of this frame draw.
    void plan_reading_draw(std::size_t key, const std::vector<PixelBox>* boxes);
    // After a frame draw by keys: which draws' copies their slots now hold;
    // frees the slots past the reading draws.
    void note_reading_slots();
    // No slot holds a copy that a later draw may keep; frees them all.
    void forget_reading_slots();

    GameManager* manager_;
    std::vector<TrackedDraw> draws_;  // the last draw's, the clear's first
    bool complete_ = false;           // whether they were all of its draws
    std::vector<DrawKey> kept_keys_;  // the keys of the draws in the kept-draws target
    std::vector<PixelBox> drawn_boxes_;
    BackgroundCopies copies_;
};
