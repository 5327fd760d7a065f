/*
 * Opens a hidden GLFW window, makes its context current, loads GLEW and enables alpha blending; on
 * failure window_ stays null for ok().
 */
#include "support/gl_test_context.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

GlTestContext::GlTestContext(int width, int height) {
    if (!glfwInit()) {
        return;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = glfwCreateWindow(width, height, "test", nullptr, nullptr);
    if (!window_) {
        return;
    }
    glfwMakeContextCurrent(window_);
    glewInit();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

GlTestContext::~GlTestContext() {
    if (window_) {
        glfwDestroyWindow(window_);
    }
    glfwTerminate();
}
