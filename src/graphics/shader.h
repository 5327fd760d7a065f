// Shaders: draw hooks that an object carries around the drawing of its
// pictures. Two change only the blend mode (subtract and additive); the GLSL
// shaders bind a vertex and fragment program read from "<name>.vert" and
// "<name>.frag" in the shader folder, set its uniforms from the object's
// shader parameters, and those that read the screen behind the object first
// copy that part of the frame's off-screen image into a texture of their own.
//
// The instances are program-wide and shared by every object that uses them.
// A GLSL program is built at its first begin, inside a frame's draw, so the
// window's GL context exists; a failed build is reported once and not retried.
// The caller hands in what a shader needs of the drawn object (its box and
// named parameters, a ShaderSubject) and the frame's background copies
// (graphics/background_copies.h), which read the target the frame is drawn
// into. Depends on OpenGL only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/background_copies.h"

class Image;

// Parameters handed to an object's shader, by name.
using ShaderParameters = std::map<std::string, double>;

// What a shader reads of the object it draws: the object's box on the
// logical screen and its named parameters (null: every parameter is 0).
struct ShaderSubject {
    int left = 0, top = 0, right = 0, bottom = 0;
    const ShaderParameters* parameters = nullptr;
    // The picture is drawn unturned, unmirrored and at positive scales, and
    // fills its box (to kBoxRounding), so each of its pixels lies at its own
    // place in the box.
    bool upright = false;

    // The named parameter, 0 when it was never set.
    double parameter(const std::string& name) const;
};

// What a draw through a shader depends on besides the picture, its place and
// its colour: the parameters its program reads, and whether it reads the frame
// under the object's box (then what was drawn there before it counts too).
struct ShaderKey {
    std::array<double, 3> values{};
    bool reads_under = false;
    // How far from its own place, in pixels of the frame, a pixel of the draw
    // may read what lies under it, the filter's and rounding's margin
    // included; -1 when the draw may read anywhere in its box.
    int reach_x = -1, reach_y = -1;
    bool operator==(const ShaderKey&) const = default;
};

class Shader {
public:
    // Called before the object draws the picture.
    // A shader that reads what lies under the object copies it into `copies`.
    virtual void begin(const ShaderSubject& object, Image* image, BackgroundCopies& copies);
    // Called after the picture is drawn.
    virtual void end(const ShaderSubject& object);
    // The texture to bind on unit 1 while the picture is drawn; 0 for none.
    virtual uint32_t get_background_texture(const BackgroundCopies& copies) const;
    // Fills in what a draw of the object through the shader depends on;
    // false when the shader cannot tell.
    virtual bool get_key(const ShaderSubject& object, const Image& image, ShaderKey& key) const;
};

// Darkens what lies under the sprite in proportion to the sprite's colour:
// destination - source x destination.
class SubtractShader : public Shader {
public:
    void begin(const ShaderSubject& object, Image* image, BackgroundCopies& copies) override;
    void end(const ShaderSubject& object) override;
    bool get_key(const ShaderSubject& object, const Image& image, ShaderKey& key) const override;
};

// Adds the sprite's colour, weighted by its alpha, to what lies under it.
class AdditiveShader : public Shader {
public:
    void begin(const ShaderSubject& object, Image* image, BackgroundCopies& copies) override;
    // Back to the normal blend, as SubtractShader.
    void end(const ShaderSubject& object) override;
    bool get_key(const ShaderSubject& object, const Image& image, ShaderKey& key) const override;
};

class GLSLShader : public Shader {
public:
    // Builds the program on the first call, copies the background when the
    // program reads it, binds the program and sets its uniforms.
    void begin(const ShaderSubject& object, Image* image, BackgroundCopies& copies) override;
    // Unbinds the program.
    void end(const ShaderSubject& object) override;
    // The background copy when the program reads it, else 0.
    uint32_t get_background_texture(const BackgroundCopies& copies) const override;
    // The parameters the program reads, and whether it reads the background.
    bool get_key(const ShaderSubject& object, const Image& image, ShaderKey& key) const override;
    // The values of the parameters the program reads (at most three).
    virtual void key_values(const ShaderSubject& object, std::array<double, 3>& values) const {
        (void)object;
        (void)values;
    }

    // Looks up the locations of the subclass's own uniforms (after linking).
    virtual void get_uniforms() {}
    // Sets the subclass's own uniforms from the object's parameters.
    virtual void set_uniforms(const ShaderSubject& object) { (void)object; }
    // How far, in pixels of the background copy, a pixel of the upright
    // picture may read from its own place. False when the program may read
    // the copy anywhere: then the whole box is copied.
    virtual bool background_reach(const ShaderSubject& object, const Image& image, int& reach_x,
                                  int& reach_y) const;

    // Compiles both stages, links, and sets the sampler uniforms. Prints
    // "Compile error in ", "Could not load file " or "Linker failure: " lines
    // for the parts that fail; marks the shader built in every case.
    void build();
    // Reads "<folder>/<name>.<extension>", compiles it and attaches it to the
    // program. Returns the stage object when attached, 0 when the file could
    // not be read or the source did not compile.
    uint32_t compile_stage(const std::string& extension, uint32_t stage_type);

    uint32_t program = 0;
    std::string name;
    bool built = false;
    bool needs_background;
    int32_t texture_size_location = -1;

protected:
    GLSLShader(const std::string& shader_name, bool reads_background);

private:
    // A program that did not link is never bound; its objects draw plainly.
    bool linked_ = false;
};

class MonochromeShader : public GLSLShader {
public:
    MonochromeShader();
};

// Uniforms "r", "g", "b" (vec4): the low four bytes of each parameter's
// integer value, low to high, over 255.
class MixerShader : public GLSLShader {
public:
    MixerShader();
    void get_uniforms() override;
    void set_uniforms(const ShaderSubject& object) override;
    void key_values(const ShaderSubject& object, std::array<double, 3>& values) const override;

    int32_t r_location = -1, g_location = -1, b_location = -1;
};

// Uniform "fHue" (float).
class HueShader : public GLSLShader {
public:
    HueShader();
    void get_uniforms() override;
    void set_uniforms(const ShaderSubject& object) override;
    void key_values(const ShaderSubject& object, std::array<double, 3>& values) const override;

    int32_t hue_location = -1;
};

// Reads the background; uniforms "width" and "height" (float). A pixel reads
// the copy shifted by at most "width" pixels of the picture across and
// "height" down (the picture's red and green channels times those), so only
// the part of the box that shows and that far around it is copied.
class OffsetShader : public GLSLShader {
public:
    OffsetShader();
    void get_uniforms() override;
    void set_uniforms(const ShaderSubject& object) override;
    void key_values(const ShaderSubject& object, std::array<double, 3>& values) const override;
    bool background_reach(const ShaderSubject& object, const Image& image, int& reach_x,
                          int& reach_y) const override;

    int32_t width_location = -1, height_location = -1;
};

// Reads the background; uniforms "vertical" and "radius" (float).
class DodgeBlurShader : public GLSLShader {
public:
    DodgeBlurShader();
    void get_uniforms() override;
    void set_uniforms(const ShaderSubject& object) override;
    void key_values(const ShaderSubject& object, std::array<double, 3>& values) const override;

    int32_t vertical_location = -1, radius_location = -1;
};

// The folder the GLSL sources are read from; "." until set.
void set_shader_path(const std::string& path);
const std::string& get_shader_path();

// Reads a shader source whole (core/file_read.h, at most 1 MiB). False, with
// the line "Could not load file <path>", when it cannot be read whole. The
// buffer holds exactly the file's bytes, with no terminator.
bool read_whole_file(const std::string& path, std::vector<char>& out);

// The program-wide instances.
extern SubtractShader* const subtract_shader;
extern AdditiveShader* const additive_shader;
extern OffsetShader* const offset_shader;
extern MonochromeShader* const monochrome_shader;
extern MixerShader* const mixer_shader;
extern HueShader* const hue_shader;
extern DodgeBlurShader* const dodgeblur_shader;
