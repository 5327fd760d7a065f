/*
 * Finds the GLX sub-buffer copy for the current context and keeps its address in one file-level
 * pointer. find_sub_buffer_copy must run first and resets the pointer on each call.
 * copy_sub_buffer calls through that pointer with the current display and drawable.
 */
#include "core/glx_sub_buffer.h"

#include <GL/glx.h>

#include <cstring>

namespace {

using SubBufferCopy = void (*)(Display*, GLXDrawable, int x, int y, int width, int height);
SubBufferCopy sub_buffer_copy = nullptr;

// True when the space-separated list holds the name.
bool has_extension(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
        // strstr also matches inside longer names, so a match counts only when a space or an end
        // of the list bounds it on both sides.
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool find_sub_buffer_copy() {
    sub_buffer_copy = nullptr;
    Display* display = glXGetCurrentDisplay();
    const char* extensions =
        display ? glXQueryExtensionsString(display, DefaultScreen(display)) : nullptr;
    // The function is looked up only when the display lists the extension. With no display, or
    // without the name in the list, the pointer stays null.
    if (extensions && has_extension(extensions, "GLX_MESA_copy_sub_buffer")) {
        sub_buffer_copy = reinterpret_cast<SubBufferCopy>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }
    return sub_buffer_copy != nullptr;
}

void copy_sub_buffer(int x, int y, int width, int height) {
    sub_buffer_copy(glXGetCurrentDisplay(), glXGetCurrentDrawable(), x, y, width, height);
}
