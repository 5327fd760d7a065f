/*
 * Reaches the X server through a separate Xlib connection opened for each call and closed before
 * it returns, and finds the program's window as the only viewable child of the root with the given
 * size. Each call ends by syncing the current GL context's display, so the program's own
 * connection has its requests done and the new events queued before the test goes on.
 */
#include "support/shown_window.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstddef>

namespace {

// A round trip on the program's drawing connection: every request it made
// is done (its copies into the window), and every event sent to its window
// before now (by the test's own connection, already synced) is in its queue,
// so its next poll reads them however busy the machine is.
void deliver_to_drawing_connection() {
    // With no current GL context there is no display, and the sync is skipped.
    if (Display* drawing = glXGetCurrentDisplay()) {
        XSync(drawing, False);
    }
}

// The one mapped child of the root of that size; 0 when none or several.
::Window find_window(Display* display, int width, int height) {
    ::Window root = 0, parent = 0, found = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    int matches = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return 0;
    }
    // Only direct children of the root are checked, and windows whose attributes cannot be read
    // are passed over.
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && attributes.width == width &&
            attributes.height == height) {
            found = children[i];
            ++matches;
        }
    }
    if (children) {
        XFree(children);
    }
    return matches == 1 ? found : 0;
}

}  // namespace

std::vector<uint32_t> read_shown_window(int width, int height) {
    deliver_to_drawing_connection();
    std::vector<uint32_t> pixels;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return pixels;
    }
    const ::Window window = find_window(display, width, height);
    XImage* image = window ? XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), AllPlanes, ZPixmap)
                           : nullptr;
    if (image) {
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                // Fixed shifts of 16 and 8 put each channel in the low byte on a visual with red
                // in 0xFF0000 and green in 0xFF00; the word is then packed with red in the low
                // byte and alpha set.
                const uint32_t red = (pixel & image->red_mask) >> 16;
                const uint32_t green = (pixel & image->green_mask) >> 8;
                const uint32_t blue = pixel & image->blue_mask;
                // X rows run top down; writing row y at height - 1 - y puts the bottom row first,
                // as glReadPixels does.
                pixels[static_cast<std::size_t>(height - 1 - y) * width + x] =
                    0xFF000000u | blue << 16 | green << 8 | red;
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

bool cover_and_uncover_window(int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    const ::Window window = find_window(display, width, height);
    if (window) {
        GC gc = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
        XFillRectangle(display, window, gc, 0, 0, static_cast<unsigned>(width),
                       static_cast<unsigned>(height));
        XFreeGC(display, gc);
        // Zero width and height clear to the window's edges, and True has the server send expose
        // events for the area.
        XClearArea(display, window, 0, 0, 0, 0, True);
        XSync(display, False);
    }
    XCloseDisplay(display);
    deliver_to_drawing_connection();
    return window != 0;
}

bool move_pointer_on_screen(int x, int y, bool click) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    // With no source window, the pointer moves to absolute root coordinates.
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    if (click) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
    deliver_to_drawing_connection();
    return true;
}
