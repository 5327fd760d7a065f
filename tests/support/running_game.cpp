// The real program for the whole-program tests; see running_game.h.
#include "support/running_game.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

// The test's own environment, which launch() copies into the program's except where environment_
// sets the same name.
extern char** environ;

// The display connection of the test process and the game's window on it.
struct XSession {
    Display* display = nullptr;
    Window window = 0;
    // Keycodes that key_down sent down and key_up has not yet let go; the destructor sends each of
    // them up and syncs before it closes the display.
    std::set<KeyCode> held;

    ~XSession() {
        if (display != nullptr) {
            for (KeyCode key : held) {
                XTestFakeKeyEvent(display, key, False, CurrentTime);
            }
            XSync(display, False);
            XCloseDisplay(display);
        }
    }
};

namespace {

// A window that has gone (the game ended) makes requests fail; the test sees
// that in its probes, so the failure must not end the test program.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// The shift of a channel mask's lowest bit, for reading grabbed pixels.
int mask_shift(unsigned long mask) {
    // Counts trailing zero bits: a mask of 0xFF00 gives 8, and a zero mask gives 0.
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int native_byte_order() {
    const uint16_t one = 1;
    // The first byte of a 16-bit 1 is 1 only on a little-endian machine.
    return *reinterpret_cast<const uint8_t*>(&one) == 1 ? LSBFirst : MSBFirst;
}

// The part of the region inside the picture.
ScreenRegion clipped(ScreenRegion r, int width, int height) {
    // Each edge is clamped into the picture: {-10, 5, 30, 10} in an 800-wide picture becomes {0,
    // 5, 20, 10}, and a region wholly outside gets zero width or height.
    const int left = std::clamp(r.x, 0, width), top = std::clamp(r.y, 0, height);
    const int right = std::clamp(r.x + r.width, 0, width);
    const int bottom = std::clamp(r.y + r.height, 0, height);
    return {left, top, right - left, bottom - top};
}

}  // namespace

double ScreenPicture::mean(ScreenRegion region) const {
    const ScreenRegion r = clipped(region, pixels_.width, pixels_.height);
    // A region with nothing inside the picture, or an empty picture, gives -1 instead of a
    // division by zero.
    if (r.width <= 0 || r.height <= 0) {
        return -1.0;
    }
    double sum = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            const uint32_t p = pixels_.at(x, y);
            sum += 0.2126 * png_encode::red(p) + 0.7152 * png_encode::green(p) +
                   0.0722 * png_encode::blue(p);
        }
    }
    // The weights sum to 1, so a white pixel adds 255 and the division maps the mean into 0..1; a
    // region of pure red gives 0.2126.
    return sum / (255.0 * r.width * r.height);
}

ScreenColour ScreenPicture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) {
        return {-1, -1, -1};
    }
    const uint32_t p = pixels_.at(x, y);
    return {png_encode::red(p), png_encode::green(p), png_encode::blue(p)};
}

ScreenBox ScreenPicture::find(ScreenRegion region, ScreenColour colour, int tolerance) const {
    // Each channel is compared on its own: with colour (255, 170, 40) and tolerance 5, (252, 174,
    // 36) is accepted and (255, 176, 40) is not.
    return find_if(region, [&](ScreenColour p) {
        return std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
               std::abs(p.b - colour.b) <= tolerance;
    });
}

ScreenBox ScreenPicture::find_if(ScreenRegion region,
                                 const std::function<bool(ScreenColour)>& accept) const {
    const ScreenRegion r = clipped(region, pixels_.width, pixels_.height);
    // Rows are scanned top to bottom, so the first accepted pixel fixes box.y and the last one's
    // row is the bottom, while left and right are the extremes over all rows: accepted pixels at
    // (5, 2) and (3, 4) give x 3, y 2, width 3, height 3 and pixels 2.
    ScreenBox box;
    int right = 0, bottom = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            const uint32_t p = pixels_.at(x, y);
            if (!accept({png_encode::red(p), png_encode::green(p), png_encode::blue(p)})) {
                continue;
            }
            if (!box.found) {
                box = {true, x, y, 0, 0, 0};
                right = x;
                bottom = y;
            }
            box.x = std::min(box.x, x);
            right = std::max(right, x);
            bottom = y;
            ++box.pixels;
        }
    }
    if (box.found) {
        box.width = right - box.x + 1;
        box.height = bottom - box.y + 1;
    }
    return box;
}

std::string ScreenPicture::save(const std::string& name) const {
    const std::string path = "/tmp/salt-" + std::to_string(getpid()) + "-" + name + ".png";
    const std::vector<uint8_t> bytes = png_encode::encode(pixels_, png_encode::Form::Rgb8);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string run_command(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
            out.append(buffer, n);
        }
        pclose(pipe);
    }
    // Trailing newlines go, so an id that xdotool prints can be pasted into later commands as it
    // stands.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

RunningGame::RunningGame() : game_(SALT_GAME_DIR) {}

RunningGame::~RunningGame() {
    // A program still running is killed and then reaped; once wait_exit has reaped the program,
    // pid_ is 0 and this step is skipped.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string RunningGame::log() const {
    return read_file_bytes(folder() + "/log.txt");
}

bool RunningGame::log_has_line(const std::string& first, const std::string& second) const {
    const std::string text = log();
    // Each occurrence of first is checked against the rest of its line, so second must come after
    // first on that line: on the line "error: cannot load", first "error" with second "load"
    // matches, while first "load" with second "error" does not.
    for (std::size_t at = text.find(first); at != std::string::npos;
         at = text.find(first, at + 1)) {
        const std::size_t end = text.find('\n', at);
        if (text.substr(at, end == std::string::npos ? end : end - at).find(second) !=
            std::string::npos) {
            return true;
        }
    }
    return false;
}

void RunningGame::set_environment(const std::string& name, const std::string& value) {
    // rfind at position 0 tests for a prefix, and the prefix includes '=', so setting PATH removes
    // an earlier PATH entry but not a PATH2 entry.
    std::erase_if(environment_,
                  [&](const std::string& own) { return own.rfind(name + "=", 0) == 0; });
    environment_.push_back(name + "=" + value);
}

bool RunningGame::launch(const std::string& path_prefix) {
    const std::string log_path = folder() + "/log.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes to a fresh log.txt in the copy's folder, and standard error is then
    // made a duplicate of it, so both land in one file in the order written.
    posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder().c_str());

    const auto set_here = [&](const std::string& variable) {
        const std::string name = variable.substr(0, variable.find('=') + 1);
        return std::any_of(environment_.begin(), environment_.end(),
                           [&](const std::string& own) { return own.rfind(name, 0) == 0; });
    };
    // Own entries come first, and an inherited entry with the same name (matched up to its '=') is
    // dropped. Only the inherited PATH gets the prefix, as "PATH=prefix:" followed by its old
    // value.
    std::vector<std::string> variables = environment_;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (set_here(variable)) {
            continue;
        }
        if (!path_prefix.empty() && variable.rfind("PATH=", 0) == 0) {
            variables.push_back("PATH=" + path_prefix + ":" + variable.substr(5));
        } else {
            variables.push_back(variable);
        }
    }
    std::vector<char*> env;
    for (std::string& variable : variables) {
        env.push_back(variable.data());
    }
    env.push_back(nullptr);

    char* argv[] = {const_cast<char*>(SALT_GAME_EXE), nullptr};
    // Taken just before the spawn, so waits measured from started() include the program's whole
    // start-up.
    started_ = Clock::now();
    const int spawned = posix_spawn(&pid_, SALT_GAME_EXE, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number; on failure pid_ is cleared, so the destructor kills
    // nothing.
    if (spawned != 0) {
        pid_ = 0;
        return false;
    }
    // xdotool's --sync waits for a window with exactly this title, timeout ends that wait after 30
    // s, and head keeps the first id; no output means no window, and launch() returns false.
    window_ = run_command("timeout 30 xdotool search --sync --name '^Salt of Embers$' | head -1");
    return !window_.empty();
}

XSession& RunningGame::x() const {
    // Opened on first use, from const grab() too through the mutable x_, with the error handler
    // installed before the connection opens. If no display opens, display stays null, callers
    // return early and later calls do not try again.
    if (!x_) {
        x_ = std::make_unique<XSession>();
        XSetErrorHandler(ignore_x_error);
        x_->display = XOpenDisplay(nullptr);
        x_->window = static_cast<Window>(std::strtoul(window_.c_str(), nullptr, 10));
    }
    return *x_;
}

void RunningGame::key_down(const std::string& key) {
    XSession& session = x();
    if (session.display == nullptr) {
        return;
    }
    // No window manager gives the window the keyboard: it is asked for here.
    XSetInputFocus(session.display, session.window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(session.display, XStringToKeysym(key.c_str()));
    XTestFakeKeyEvent(session.display, code, True, CurrentTime);
    XSync(session.display, False);
    session.held.insert(code);
}

void RunningGame::key_up(const std::string& key) {
    XSession& session = x();
    if (session.display == nullptr) {
        return;
    }
    const KeyCode code = XKeysymToKeycode(session.display, XStringToKeysym(key.c_str()));
    XTestFakeKeyEvent(session.display, code, False, CurrentTime);
    XSync(session.display, False);
    session.held.erase(code);
}

void RunningGame::press(const std::string& key) {
    // Down for a few ticks, so that a frame that reads whether the key is held
    // sees it as well as one that reads presses; and a few ticks up after, so
    // that the next press is a press of its own.
    constexpr auto kFewTicks = std::chrono::milliseconds(50);
    key_down(key);
    std::this_thread::sleep_for(kFewTicks);
    key_up(key);
    std::this_thread::sleep_for(kFewTicks);
}

void RunningGame::hold(const std::string& key, double seconds) {
    key_down(key);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    key_up(key);
}

bool RunningGame::hold_until(const std::string& key, double limit,
                             const std::function<bool()>& test) {
    key_down(key);
    const bool held = wait_for(limit, test);
    key_up(key);
    return held;
}

void RunningGame::click(int x, int y) {
    // mousemove --window takes the point relative to the window, which matches the logical screen
    // because the window stays 800x512; the later click lands where the pointer already is.
    run_command("xdotool windowfocus --sync " + window_ + " mousemove --window " + window_ + " " +
                std::to_string(x) + " " + std::to_string(y));
    // The menu reads the mouse-over in one tick and the button in a later one.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    run_command("xdotool click 1");
}

ScreenPicture RunningGame::grab() const {
    XSession& session = x();
    if (session.display == nullptr) {
        return {};
    }
    XWindowAttributes attributes;
    // A window that has gone fails here and the picture comes back empty, as it also does with no
    // display or no image.
    if (XGetWindowAttributes(session.display, session.window, &attributes) == 0) {
        return {};
    }
    XImage* image = XGetImage(session.display, session.window, 0, 0, attributes.width,
                              attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    // Each channel is read as the 8 bits from its mask's lowest bit: a red mask of 0xFF0000 gives
    // a shift of 16.
    const int red = mask_shift(image->red_mask), green = mask_shift(image->green_mask);
    const int blue = mask_shift(image->blue_mask);
    // A 32-bit picture of this machine's byte order is read in place, without
    // a call for each pixel: a step looks at the screen many times a second.
    const bool words = image->bits_per_pixel == 32 && image->byte_order == native_byte_order();
    png_encode::Rgba pixels(image->width, image->height);
    for (int y = 0; y < image->height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = words ? row[x] : XGetPixel(image, x, y);
            pixels.at(x, y) = png_encode::rgba(int(p >> red & 0xFF), int(p >> green & 0xFF),
                                               int(p >> blue & 0xFF));
        }
    }
    XDestroyImage(image);
    return ScreenPicture(std::move(pixels));
}

double RunningGame::wait_until(Clock::time_point from, double limit,
                               const std::function<bool()>& test) {
    // Time counts from `from`, not from the call, so the limit can include time already spent,
    // such as time since started(); once the limit has passed, test is not called at all and -1
    // comes back.
    while (std::chrono::duration<double>(Clock::now() - from).count() < limit) {
        if (test()) {
            return std::chrono::duration<double>(Clock::now() - from).count();
        }
        // A look grabs the whole window: a few dozen a second leave the
        // processor to the game.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return -1.0;
}

bool RunningGame::stays(const std::function<ScreenBox(const ScreenPicture&)>& where,
                        ScreenBox* at) const {
    // Each later box is compared with this first one, not with the one before, so a slow drift of
    // more than kStillPixels in all also fails.
    const ScreenBox first = where(grab());
    ScreenBox now = first;
    const Clock::time_point from = Clock::now();
    // If nothing is found at first, the loop never runs and false comes back at once.
    bool same = first.found;
    while (same && std::chrono::duration<double>(Clock::now() - from).count() < kStillSeconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        now = where(grab());
        same = now.found && std::abs(now.x - first.x) <= kStillPixels &&
               std::abs(now.y - first.y) <= kStillPixels;
    }
    if (at != nullptr) {
        *at = now;
    }
    return same;
}

bool RunningGame::step(const std::string& what, double limit, const std::function<bool()>& test) {
    if (wait_for(limit, test)) {
        return true;
    }
    // The limit shows truncated to whole seconds, and the screen is grabbed and saved at the
    // moment of failure for the message.
    failed_step_ = what + ": not seen within " + std::to_string(int(limit)) + " s; screen in " +
                   grab().save("failed-step");
    return false;
}

bool RunningGame::leave_title() {
    // A busy machine can take seconds to draw the first frame. Space is sent
    // for every picture of a logo or the title: a press the game has not
    // read yet when the next picture is grabbed does no harm. A picture read
    // while the game copies a new frame into the window may show parts of
    // two frames, so what follows the title counts once a few pictures in a
    // row show neither.
    constexpr int kPicturesPast = 3;
    bool seen = false;
    int past = 0;
    return step("the logos, the title or the menu after the launch", kStepLimit, [&] {
        const ScreenPicture shot = grab();
        if (logo_shows(shot) || title_shows(shot)) {
            seen = true;
            past = 0;
            press("space");
            return false;
        }
        // past counts the pictures in a row, since a logo or title, that show neither. An empty
        // picture, or any picture before the first logo or title, keeps it at 0, so a window that
        // never shows the sequence or the menu fails the step after kStepLimit.
        past = seen && !shot.empty() ? past + 1 : 0;
        return menu_cursor_in(shot) >= 0 || past >= kPicturesPast;
    });
}

bool RunningGame::reach_menu() {
    // The cursor shows in full once the menu's fade-in is over.
    return leave_title() && step("the menu's cursor after the title", kStepLimit,
                                 [&] { return menu_cursor_x() >= 0; });
}

int RunningGame::menu_cursor_x() const {
    return menu_cursor_in(grab());
}

bool RunningGame::menu_cursor_reaches(int x, const std::string& what) {
    int seen = -1;
    if (step(what, kStepLimit, [&] { return (seen = menu_cursor_x()) == x; })) {
        return true;
    }
    failed_step_ +=
        "; the cursor was last at x " + std::to_string(seen) + ", not " + std::to_string(x);
    return false;
}

bool RunningGame::move_menu_cursor(const std::string& key, int x) {
    press(key);
    return menu_cursor_reaches(x, key + " to the menu item at x " + std::to_string(x));
}

int RunningGame::info_page() const {
    const ScreenPicture shot = grab();
    // Pages are tried in order, and the first whose frame colour, within 2 a channel, spans more
    // than 700 of the band's 800 pixels wins.
    for (int page = 0; page < int(std::size(kInfoPageFrames)); ++page) {
        if (shot.find(kInfoPageBand, kInfoPageFrames[page], 2).width > 700) {
            return page;
        }
    }
    return -1;
}

bool RunningGame::leave_info_pages(int cursor_x) {
    const int pages = int(std::size(kInfoPageFrames));
    for (int page = 0; page < pages; ++page) {
        const std::string name = "information page " + std::to_string(page + 1);
        if (!step(name, kStepLimit, [&] { return info_page() == page; })) {
            return false;
        }
        press("Return");
    }
    return menu_cursor_reaches(cursor_x, "the main page after Return on the last information page");
}

bool RunningGame::play_slot_1() {
    // Each Return follows the wait for the cursor on the item it chooses; the last wait succeeds
    // once the cursor is gone, that is, when its x reads -1.
    if (!menu_cursor_reaches(kMenuPlayX, "the menu's cursor on Play")) {
        return false;
    }
    press("Return");
    if (!menu_cursor_reaches(kMenuSlot1X, "the slot page after Return on Play")) {
        return false;
    }
    press("Return");
    return step("play after Return on slot 1 (the menu's cursor gone)", kStepLimit,
                [&] { return menu_cursor_x() < 0; });
}

int RunningGame::wait_exit(double limit) {
    if (pid_ <= 0) {
        return -1;
    }
    int status = 0;
    // waitpid with WNOHANG returns 0 while the program runs and reaps it once it has ended; status
    // is filled only on that reaping call.
    const bool exited = wait_for(limit, [&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!exited) {
        return -1;
    }
    // Once reaped, the program's id is no longer its own; clearing it keeps the destructor and
    // later calls from signalling or waiting on that id.
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunningGame::close() {
    if (!window_.empty()) {
        run_command(std::string(SALT_CLOSE_WINDOW_EXE) + " " + window_);
    }
    return wait_exit(kStepLimit);
}
