// The real program under Xvfb, for the whole-program tests: a portable copy of
// the built game folder, the game started in it with its output in a log, its
// window found by title, keys sent through the X test extension from this
// process, mouse clicks with xdotool, and the screen read in regions of the
// logical 800x512 screen (mean brightness, or the bounding box of pixels near
// a colour) from a picture of the window grabbed in-process. Closing the
// window must end the program with status 0.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/game_copy.h"
#include "tools/png_encode.h"

// A region of the logical screen (the window stays 800x512).
struct ScreenRegion {
    int x, y, width, height;
};

// Where pixels near a colour lie in a region, in screen coordinates; found is
// false when none do. How many they are, where the probe counts them.
struct ScreenBox {
    bool found = false;
    int x = 0, y = 0, width = 0, height = 0;
    int pixels = 0;
};

// A colour on the screen, 0 to 255 a channel.
struct ScreenColour {
    int r, g, b;
};

// One picture of the game's window, grabbed in-process in a few milliseconds:
// every probe on it sees the same moment. Empty when the window could not be
// read.
class ScreenPicture {
public:
    ScreenPicture() = default;
    explicit ScreenPicture(png_encode::Rgba pixels) : pixels_(std::move(pixels)) {}

    bool empty() const { return pixels_.pixels.empty(); }
    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    const png_encode::Rgba& pixels() const { return pixels_; }
    // One pixel's colour; -1 a channel outside the picture.
    ScreenColour at(int x, int y) const;
    // The region's mean brightness, each pixel weighed as the eye weighs its
    // channels (Rec. 709 luma), 0 (black) to 1 (white); -1 when empty.
    double mean(ScreenRegion region) const;
    // Where the pixels whose every channel is within `tolerance` of `colour`
    // lie in the region, and how many there are.
    ScreenBox find(ScreenRegion region, ScreenColour colour, int tolerance) const;
    // The same for the pixels a test of their colour accepts.
    ScreenBox find_if(ScreenRegion region, const std::function<bool(ScreenColour)>& accept) const;
    // Writes the picture as a PNG file under /tmp named after `name`; its path,
    // for a failure message.
    std::string save(const std::string& name) const;

private:
    png_encode::Rgba pixels_;
};

struct XSession;

class RunningGame {
public:
    using Clock = std::chrono::steady_clock;

    // Copies the built game; a test may change the copy before launch().
    RunningGame();
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // The copy's folder, its "Settings" folder (portable mode) and its log.
    const std::string& folder() const { return game_.path(); }
    std::string settings_folder() const { return folder() + "/Settings"; }
    std::string log() const;
    // Whether one line of the log holds both texts.
    bool log_has_line(const std::string& first, const std::string& second) const;

    // Gives the program `name`=`value` in its environment, in place of the
    // test's own value if any; the test's environment stays as it is.
    void set_environment(const std::string& name, const std::string& value);
    // Starts the program with PATH prefixed by `path_prefix` when not empty;
    // false when it did not start or no window appeared within 30 s.
    bool launch(const std::string& path_prefix = "");
    Clock::time_point started() const { return started_; }
    // The program's process id; 0 before launch.
    pid_t pid() const { return pid_; }
    const std::string& window() const { return window_; }

    // Keys by their X names ("Return", "Right", "Escape", "space", "s"), sent
    // to the game's window. A key still down when the game object goes is
    // let go, so the next test on the same display starts with none held.
    void key_down(const std::string& key);
    void key_up(const std::string& key);
    // Down for a few ticks, then up for a few: one press to the game.
    void press(const std::string& key);
    void hold(const std::string& key, double seconds);
    // Holds `key` down until `test` holds or `limit` seconds pass, then lets
    // it go; whether the test held.
    bool hold_until(const std::string& key, double limit, const std::function<bool()>& test);
    // A left click at a point of the logical screen.
    void click(int x, int y);

    // The window's picture now, read in-process.
    ScreenPicture grab() const;

    // Seconds since `from` at which `test` first held, or -1 after `limit`.
    static double wait_until(Clock::time_point from, double limit,
                             const std::function<bool()>& test);
    bool wait_for(double limit, const std::function<bool()>& test) {
        return wait_until(Clock::now(), limit, test) >= 0;
    }

    // Whether `where` finds a box at the same place (within kStillPixels:
    // lights flicker on its edges) in every picture grabbed over
    // kStillSeconds: a few ticks of the game even on a busy machine, so that
    // what moves shows further off in one of them. The last box in `at`.
    bool stays(const std::function<ScreenBox(const ScreenPicture&)>& where,
               ScreenBox* at = nullptr) const;

    // Each step below presses a key only once the screen shows the state in
    // which the press means what the step intends, and waits up to
    // kStepLimit for what the press brings; on failure, failed_step() says
    // which step it was and what the screen showed.
    const std::string& failed_step() const { return failed_step_; }

    // Past the logos and the title, which end by themselves too (after 270
    // and 420 ticks): Space on each logo or title seen, until the screen
    // shows what follows them (the menu, or the error screen of a world the
    // menu refuses). Space skips the logos and the title and does nothing on
    // the menu or the error screen, so a press that arrives after its screen
    // has gone by itself is harmless. False when no screen of the sequence
    // showed.
    bool leave_title();
    // leave_title(), then waits for the menu's cursor to show.
    bool reach_menu();
    // From the menu's main page with the cursor on Play (waited for): Play,
    // then Return on slot 1, and waits until the menu's cursor has left the
    // screen; false when play did not come.
    bool play_slot_1();

    // The x of the item under the menu's cursor, -1 when no cursor shows in
    // full.
    int menu_cursor_x() const;
    // Waits for the menu's cursor to show on the item at x.
    bool menu_cursor_reaches(int x, const std::string& step);
    // Presses `key` once and waits for the cursor to reach the item at x.
    bool move_menu_cursor(const std::string& key, int x);
    // Which of the menu's three information pages shows (0 to 2), -1 for none.
    int info_page() const;
    // From the first information page: Return on each page once the page
    // shows, then waits for the main page's cursor on the item at x.
    bool leave_info_pages(int cursor_x);

    // Waits for `test` up to `limit` seconds; on failure keeps `what` for
    // failed_step().
    bool step(const std::string& what, double limit, const std::function<bool()>& test);

    // Waits up to `limit` seconds for the program to end by itself; its exit
    // status, or -1 when it is still running (or died by a signal).
    int wait_exit(double limit);
    // Closes the window as a window manager would; the exit status as above.
    int close();

private:
    // The connection for keys and pictures, opened once the window is known.
    XSession& x() const;

    PortableGameCopy game_;
    std::vector<std::string> environment_;  // "NAME=value" entries for the program
    mutable std::unique_ptr<XSession> x_;
    pid_t pid_ = 0;
    std::string window_;
    std::string failed_step_;
    Clock::time_point started_;
};

// How long a step of a whole-program test waits for the screen it expects:
// the wait ends as soon as the screen shows it, and a machine busy with other
// games and tests can hold the game's frames back for seconds.
inline constexpr double kStepLimit = 30.0;

// How long, and how near one place, a thing must show to count as still.
inline constexpr double kStillSeconds = 0.3;
inline constexpr int kStillPixels = 2;

// The output of a shell command, without its trailing newlines.
std::string run_command(const std::string& command);

// The start-up frames as the screen shows them, on their white ground, which
// a band along the top keeps on the logos, the title and the error screen: a
// band across the logo's dark plate is dark while a logo shows; the left part
// of the title line is dark on the title from its first tick, and bright
// beside the logos; the game's title picture, under the overlay that fades
// out first, is at most this bright once the overlay has (almost) gone. A
// window not drawn yet is dark all over.
inline constexpr ScreenRegion kWhiteTop{0, 0, 800, 40};
inline constexpr double kWhiteTopShown = 0.98;
inline constexpr ScreenRegion kLogoBand{250, 235, 300, 40};
inline constexpr double kLogoShown = 0.6;
inline constexpr ScreenRegion kTitleLine{100, 248, 130, 3};
inline constexpr double kTitleLineShown = 0.5;
inline constexpr ScreenRegion kTitle{220, 150, 360, 80};
inline constexpr double kTitleSettled = 0.75;
inline bool logo_shows(const ScreenPicture& shot) {
    return shot.mean(kWhiteTop) > kWhiteTopShown && shot.mean(kLogoBand) < kLogoShown &&
           shot.mean(kTitleLine) >= kTitleLineShown;
}
inline bool title_shows(const ScreenPicture& shot) {
    return shot.mean(kWhiteTop) > kWhiteTopShown && shot.mean(kTitleLine) < kTitleLineShown;
}
inline bool title_settled(const ScreenPicture& shot) {
    return title_shows(shot) && shot.mean(kTitle) < kTitleSettled;
}

// The menu pages' cursor (an orange dot resting on the selected label's top
// edge) shows its full colour in this band, above the labels' plates, once
// the menu's fade-in is over; that colour spans 12 pixels from 35 right of
// the cursor's x.
inline constexpr ScreenRegion kMenuCursorBand{0, 220, 800, 19};
inline constexpr ScreenColour kMenuCursorColour{255, 170, 40};
inline constexpr int kMenuCursorTolerance = 5;
inline constexpr int kMenuCursorWidth = 12;
constexpr int menu_cursor_left(int cursor_x) {
    return cursor_x + 35;
}
// The x of the item under the cursor in the picture, -1 when no cursor shows
// in full.
inline int menu_cursor_in(const ScreenPicture& shot) {
    const ScreenBox cursor = shot.find(kMenuCursorBand, kMenuCursorColour, kMenuCursorTolerance);
    return cursor.found && cursor.width == kMenuCursorWidth ? cursor.x - menu_cursor_left(0) : -1;
}
// The items of the main page and the slot page by their cursor's x: the
// cursor steps 100.4 px from "Play", its x truncated.
inline constexpr int kMenuTutorialX = 98;
inline constexpr int kMenuPlayX = 199;
inline constexpr int kMenuSlot1X = 248;

// The alchemist's coat (170, 60, 40), sleeves and legs in darker shades:
// lights brighten it and water tints it, so a pixel is the coat's when red
// leads and green a little over blue, unlike the earth, the people and the
// glows. The alchemist shows when at least kCoatPixelsAtLeast such pixels lie
// in the playfield above the level's name. Play runs, and reads the keys,
// from the tick it first shows on a map.
inline bool coat_like(ScreenColour p) {
    return p.r - p.g >= 60 && p.g - p.b >= 0 && p.g - p.b <= 40 && p.g <= 130;
}
inline constexpr ScreenRegion kPlayfield{0, 0, 800, 470};
inline constexpr int kCoatPixelsAtLeast = 60;
inline bool alchemist_shows(const ScreenPicture& shot) {
    return shot.find_if(kPlayfield, coat_like).pixels >= kCoatPixelsAtLeast;
}

// A container's speech bubble shows while the alchemist touches it, and
// while play runs: a pale warm grey, see-through, so a little brighter or
// browner with the room behind it; red a little over green, green a little
// more over blue, unlike the grey rooms, the sand, the grass and the lamps'
// glows. A bubble covers at least kBubblePixelsAtLeast such pixels.
inline bool bubble_like(ScreenColour p) {
    return p.r >= 205 && p.r - p.g >= 2 && p.r - p.g <= 16 && p.g - p.b >= 10 && p.g - p.b <= 22;
}
inline constexpr int kBubblePixelsAtLeast = 3000;

// The menu's information pages: each in a frame of its own colour, whose
// sides cross this band from edge to edge.
inline constexpr ScreenRegion kInfoPageBand{0, 300, 800, 60};
inline constexpr ScreenColour kInfoPageFrames[] = {{180, 120, 60}, {60, 120, 180}, {80, 160, 90}};
