#include "runtime/game_manager.h"

#include <GL/glew.h>

#include <ctime>
#include <iostream>

#include "audio/audio_device.h"
#include "audio/media.h"
#include "core/background_file_writer.h"
#include "core/expression.h"
#include "core/fatal.h"
#include "core/numeric.h"
#include "core/platform.h"
#include "core/tuning.h"
#include "core/values.h"
#include "core/window.h"
#include "graphics/image.h"
#include "graphics/render_target.h"
#include "graphics/shaded_pixels.h"
#include "graphics/shader.h"
#include "runtime/frame.h"

GameManager* global_manager = nullptr;

Letterbox compute_letterbox(int w, int h) {
    Letterbox box;
    if (w == tuning::kLogicalWidth && h == tuning::kLogicalHeight) {
        return box;
    }
    // The scale is single precision: a 1024x768 window gets 1.28f, just below
    // 1.28, and the truncated product is 1023x655.
    const float sx = static_cast<float>(w / static_cast<double>(tuning::kLogicalWidth));
    const float sy = static_cast<float>(h / static_cast<double>(tuning::kLogicalHeight));
    const float s = sy < sx ? sy : sx;
    // A window a pixel wide or high would show nothing; keep one pixel so the
    // mouse mapping never divides by zero.
    box.width = std::max(1, truncate_to_int(s * static_cast<double>(tuning::kLogicalWidth)));
    box.height = std::max(1, truncate_to_int(s * static_cast<double>(tuning::kLogicalHeight)));
    box.x = (w - box.width) / 2;
    box.y = (h - box.height) / 2;
    return box;
}

void GameManager::shut_down_audio() {
    if (media != nullptr) {
        close_audio();
        media.reset();
    }
}

GameManager::GameManager(std::unique_ptr<Window> window, FramesFactory make_frames)
    : window_(std::move(window)), make_frames_(std::move(make_frames)) {
    timer.last_tick_start = get_time();
    set_window(window_.get());
    window_->set_callbacks(key_callback, mouse_button_callback);
    reset_globals();
    media = std::make_unique<Media>();  // 32 channels at volume 100; opens the audio device
    seed_random_from_time();
    timer.target_rate = tuning::kTickRate;
    set_frame(0);
}

GameManager::~GameManager() {
    if (frame) {
        frame->on_end();
        background_file_writer().flush();
    }
    shut_down_audio();
    // The frames go before the globals they point at.
    frame = nullptr;
    for (std::unique_ptr<Frame>& built : frames_) {
        built.reset();
    }
    if (get_window() == window_.get()) {
        set_window(nullptr);
    }
}

void GameManager::reset_globals() {
    values = std::make_unique<GlobalValues>();
    strings = std::make_unique<GlobalStrings>();
    init_globals(*values, *strings);
}

void GameManager::set_frame(int index) {
    if (index != -2 && (index < 0 || index >= tuning::kFrameCount)) {
        std::cout << "Invalid frame index " << index << std::endl;
        return;
    }
    if (frame) {
        frame->on_end();
        // The next frame may read what this one saved (the menu's slot labels).
        background_file_writer().flush();
    }
    if (index == -2) {
        index = 0;
        reset_globals();
    }
    if (!frames_built_) {
        frames_ = make_frames_(this);
        frames_built_ = true;
    }
    frame = frames_[static_cast<std::size_t>(index)].get();
    frame->global_values = values.get();
    frame->global_strings = strings.get();
    frame->media = media.get();
    // A quit request belongs to the visit that made it; a later visit starts clean.
    frame->quit = false;
    frame_prepared_ = false;
    frame->on_start();
}

int GameManager::update_frame() {
    // A visit that asked for another frame as it started (its pictures do not
    // decode) built nothing to tick: it ends before its first tick.
    const bool keep = frame->next_frame != -1 || frame->update(static_cast<float>(timer.dt));
    if (frame->next_frame != -1) {
        const int request = frame->next_frame;
        if (request == -2 || (request >= 0 && request < tuning::kFrameCount)) {
            set_frame(request);
            return 2;
        }
        std::cout << "Invalid frame index " << request << std::endl;
        frame->next_frame = -1;
    }
    return keep ? 1 : 0;
}

void GameManager::update_mouse_position() {
    int x = 0, y = 0;
    window_->get_cursor_position(x, y);
    mouse_x = truncate_to_int((x - letterbox.x) *
                              (static_cast<double>(tuning::kLogicalWidth) / letterbox.width));
    mouse_y = truncate_to_int((y - letterbox.y) *
                              (static_cast<double>(tuning::kLogicalHeight) / letterbox.height));
}

void GameManager::run() {
    int print_counter = 0;
    while (true) {
        bool print_tick = false;
        if (--print_counter <= 0) {
            print_tick = true;
            print_counter = tuning::kPrintInterval;
        }
        timer.start_tick();
        window_->poll_events();
        update_mouse_position();
        if (print_tick) {
            std::cout << "Framerate: " << timer.measured_rate << std::endl;
        }
        const double t0 = window_->get_time();
        const int result = update_frame();
        if (print_tick) {
            std::cout << "Event update took " << window_->get_time() - t0 << std::endl;
        }
        if (result == 0) {
            break;
        }
        if (result == 2) {
            continue;
        }
        if (!window_->is_open()) {
            break;
        }
        const double t1 = window_->get_time();
        present();
        show();
        if (print_tick) {
            std::cout << "Draw took " << window_->get_time() - t1 << std::endl;
        }
        if (timer.target_rate < tuning::kNoSleepRate) {
            window_->sleep_milliseconds(sleep_milliseconds_for(timer.next_deadline - get_time()));
        }
    }
    shut_down_audio();
}

void GameManager::create_window(bool fullscreen) {
    if (window_opened_) {
        return;
    }
    fullscreen_ = fullscreen;
    window_opened_ = true;
    window_->open(tuning::kLogicalWidth, tuning::kLogicalHeight, fullscreen, tuning::kWindowTitle);
    if (!window_->is_open()) {
        // No window means no GL context, and without a context no extension is
        // present: the first one is reported missing and the program quits as
        // it would on a context that lacks it, instead of running blind.
        report_missing_gl_extension(kRequiredGlExtensions[0]);
        quit_for_missing_gl_extensions();
    }
    if (!window_->has_gl()) {
        return;  // a headless backend
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glewInit();
    if (!check_gl_extensions()) {
        quit_for_missing_gl_extensions();
    }
    GLint texture_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture_side);
    set_texture_size_limit(texture_side);
    const RenderTarget target = create_render_target(tuning::kLogicalWidth, tuning::kLogicalHeight);
    use_offscreen_target(target.texture, target.framebuffer);
    // Kept draws are copied in with a blit, as the present copies the frame.
    if (GLEW_EXT_framebuffer_blit) {
        kept_draws = create_render_target(tuning::kLogicalWidth, tuning::kLogicalHeight);
        if (can_make_window_order_target()) {
            window_order =
                create_window_order_target(tuning::kLogicalWidth, tuning::kLogicalHeight);
        }
    }
}

void GameManager::use_offscreen_target(uint32_t texture, uint32_t framebuffer) {
    offscreen_texture = texture;
    offscreen_framebuffer = framebuffer;
    offscreen_redraw = nullptr;
    window_order_current = false;
}

void GameManager::show() {
    if (window_->can_show_boxes()) {
        window_->show_boxes(presented_boxes);
    } else {
        window_->swap_buffers();
    }
}

void GameManager::present() {
    presented_boxes.clear();
    if (!window_opened_) {
        return;
    }
    int w = 0, h = 0;
    window_->get_size(w, h);
    if (w <= 0 || h <= 0) {
        return;  // minimised
    }
    letterbox = compute_letterbox(w, h);
    if (!window_->has_gl()) {
        return;
    }
    const bool changed = draw_frame();
    use_window_projection(w, h);
    const PresentPlan plan = plan_present(w, h);
    if (GLEW_EXT_framebuffer_blit) {
        blit_frame(plan, changed);
    } else {
        draw_frame_quad(w, h);
    }
}

bool GameManager::draw_frame() {
    if (!frame_prepared_) {
        frame_prepared_ = true;
        frame->prepare_draw();
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, offscreen_framebuffer);
    const bool changed = frame->draw();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return changed;
}

void GameManager::use_window_projection(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

GameManager::PresentPlan GameManager::plan_present(int w, int h) {
    PresentPlan plan;
    plan.window_width = w;
    plan.window_height = h;
    plan.unscaled =
        letterbox.width == tuning::kLogicalWidth && letterbox.height == tuning::kLogicalHeight;
    // Unscaled, the frame goes through the window-order target, two copies
    // of memory and a blit that copies, instead of a pass that turns its
    // rows over. Plain drawing presents without it.
    plan.through_window_order = GLEW_EXT_framebuffer_blit && plan.unscaled &&
                                window_order.framebuffer != 0 && !is_plain_drawing();
    // Where the window keeps its back buffer and it still holds the last
    // frame, only what the draw changed is copied into it and shown. A window
    // that lost what it showed (uncovered, resized) is shown whole.
    const bool contents_lost = window_->take_contents_lost();
    plan.partly = plan.through_window_order && window_order_current && !contents_lost &&
                  back_buffer_width == w && back_buffer_height == h;
    plan.fills_window =
        letterbox.x == 0 && letterbox.y == 0 && letterbox.width == w && letterbox.height == h;
    return plan;
}

void GameManager::blit_frame(const PresentPlan& plan, bool changed) {
    const int w = plan.window_width, h = plan.window_height;
    const int x = letterbox.x, y = letterbox.y;
    const int dw = letterbox.width, dh = letterbox.height;
    // Only the bars need the black: when the picture fills the window, the
    // blit below covers every pixel and a clear would be wasted work.
    if (!plan.partly && !plan.fills_window) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        count_shaded_box(w, h, ShadedKind::Clear);
    }
    // The same linear scaling as drawing the target as a textured quad, at
    // about half the cost on a software renderer. Unscaled, linear and
    // nearest filtering give the same pixels, and nearest lets the driver
    // copy instead of sampling. GL counts rows from the bottom of the
    // window.
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, offscreen_framebuffer);
    static const std::vector<PixelBox> whole{{0, 0, tuning::kLogicalWidth, tuning::kLogicalHeight}};
    if (plan.through_window_order) {
        // It holds the last frame: only what the draw changed is copied.
        copy_into_window_order(window_order, tuning::kLogicalHeight,
                               window_order_current ? frame->drawn_boxes() : whole,
                               window_order_rows);
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, window_order.framebuffer);
    }
    // Not copied into, it still holds the frame while the draw changed nothing.
    window_order_current = plan.through_window_order || (window_order_current && !changed);
    if (plan.partly) {
        for (const PixelBox& box : frame->drawn_boxes()) {
            const int bottom = tuning::kLogicalHeight - box.bottom;
            const int top = tuning::kLogicalHeight - box.top;
            glBlitFramebufferEXT(box.left, bottom, box.right, top, x + box.left,
                                 h - y - dh + bottom, x + box.right, h - y - dh + top,
                                 GL_COLOR_BUFFER_BIT, GL_NEAREST);
            count_shaded_box(box.right - box.left, top - bottom, ShadedKind::Present);
            presented_boxes.push_back(
                {x + box.left, y + box.top, box.right - box.left, top - bottom});
        }
    } else {
        glBlitFramebufferEXT(0, 0, tuning::kLogicalWidth, tuning::kLogicalHeight, x, h - y - dh,
                             x + dw, h - y, GL_COLOR_BUFFER_BIT,
                             plan.unscaled ? GL_NEAREST : GL_LINEAR);
        count_shaded_box(dw, dh, ShadedKind::Present);
    }
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, 0);
    // The back buffer holds the window-order target's frame when the
    // target holds the frame and the blit copied it unscaled.
    const bool current = window_->can_show_boxes() && plan.unscaled && window_order_current;
    back_buffer_width = current ? w : 0;
    back_buffer_height = current ? h : 0;
    if (!plan.partly) {
        presented_boxes.assign(1, WindowBox{0, 0, w, h});
    }
}

void GameManager::draw_frame_quad(int w, int h) {
    const int x = letterbox.x, y = letterbox.y;
    const int dw = letterbox.width, dh = letterbox.height;
    // Nothing to copy with: the bars are cleared and the frame drawn as a
    // textured quad, whole.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    count_shaded_box(w, h, ShadedKind::Clear);
    back_buffer_width = back_buffer_height = 0;
    presented_boxes.assign(1, WindowBox{0, 0, w, h});
    glColor4ub(255, 255, 255, 255);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, offscreen_texture);
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2i(x, y);
    glTexCoord2f(1, 1);
    glVertex2i(x + dw, y);
    glTexCoord2f(1, 0);
    glVertex2i(x + dw, y + dh);
    glTexCoord2f(0, 0);
    glVertex2i(x, y + dh);
    glEnd();
    count_shaded_box(dw, dh, ShadedKind::Present);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void GameManager::on_key(int key, int action) {
    if (action == kActionPress && frame) {
        frame->on_key_press(key);
    }
}

void GameManager::on_mouse_button(int button, int action) {
    if (action == kActionPress && frame) {
        frame->on_mouse_press(button);
    }
}

void key_callback(int key, int action) {
    if (global_manager) {
        global_manager->on_key(key, action);
    }
}

void mouse_button_callback(int button, int action) {
    if (global_manager) {
        global_manager->on_mouse_button(button, action);
    }
}

void report_missing_gl_extension(const char* name) {
    std::cout << "OpenGL extension '" << name << "' not supported." << std::endl;
}

void quit_for_missing_gl_extensions() {
    std::cout << "Not all OpenGL extensions supported. Quitting..." << std::endl;
    fatal_exit(1);
}

bool check_gl_extension(const char* name) {
    if (glewGetExtension(name)) {
        return true;
    }
    report_missing_gl_extension(name);
    return false;
}

bool check_gl_extensions() {
    for (const char* name : kRequiredGlExtensions) {
        if (!check_gl_extension(name)) {
            return false;
        }
    }
    return true;
}
