// An invisible window with an OpenGL compatibility context and GLEW ready, for
// tests that draw (label gl, run under Xvfb).
#pragma once

struct GLFWwindow;

class GlTestContext {
public:
    explicit GlTestContext(int width = 800, int height = 512);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return window_ != nullptr; }
    GLFWwindow* window() const { return window_; }

private:
    GLFWwindow* window_ = nullptr;
};
