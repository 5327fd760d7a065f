// Shaders; see shader.h.
#include "graphics/shader.h"

#include <GL/glew.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "core/file_read.h"
#include "graphics/image.h"

namespace {

// Shader sources are a few kilobytes; anything past this is not one.
constexpr std::size_t kMaxShaderSourceBytes = 1 << 20;

// The function-local static is constructed at its first call, so the folder exists before any
// reader or setter uses it.
std::string& shader_folder() {
    static std::string folder = ".";
    return folder;
}
// The info log of a shader or program; empty when it has none.
std::string info_log(GLuint object, bool is_program) {
    // GL's log length counts the terminator. The extra zeroed byte keeps the buffer terminated
    // whatever the driver writes.
    GLint length = 0;
    if (is_program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) {
        return {};
    }
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    GLsizei written = 0;
    if (is_program) {
        glGetProgramInfoLog(object, length + 1, &written, log.data());
    } else {
        glGetShaderInfoLog(object, length + 1, &written, log.data());
    }
    // A written count outside 0..length yields an empty log instead of reading past the text.
    if (written < 0 || written > length) {
        written = 0;
    }
    return std::string(log.data(), static_cast<std::size_t>(written));
}

// The parameter's integer value, truncated toward zero into 64 bits so that
// a packed colour above 2^31 keeps its four bytes.
uint32_t parameter_bytes(double value) {
    // Only NaN compares unequal to itself; it gives 0.
    if (value != value) {
        return 0;
    }
    // Converting a double outside int64's range is undefined, so values at or past ±2^63 are
    // pinned first: the top one to all four bytes set, the bottom one to 0.
    if (value >= 9223372036854775807.0) {
        return 0xFFFFFFFFu;
    }
    if (value <= -9223372036854775808.0) {
        return 0;
    }
    // Truncation and then the unsigned casts keep the low 32 bits of the two's-complement value:
    // 258.9 becomes 258 = 0x102, bytes 2, 1, 0, 0; -1 becomes 0xFFFFFFFF.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

// Each byte over 255 fills one component, with the low byte in x: 258 sets (2/255, 1/255, 0, 0).
void set_bytes_uniform(GLint location, double value) {
    const uint32_t v = parameter_bytes(value);
    glUniform4f(location, static_cast<float>(v & 0xFF) / 255.0f,
                static_cast<float>((v >> 8) & 0xFF) / 255.0f,
                static_cast<float>((v >> 16) & 0xFF) / 255.0f,
                static_cast<float>((v >> 24) & 0xFF) / 255.0f);
}

// These are defined here and reached only through the const pointers below; the GLSL ones hold no
// program until their first begin.
SubtractShader subtract_instance;
AdditiveShader additive_instance;
OffsetShader offset_instance;
MonochromeShader monochrome_instance;
MixerShader mixer_instance;
HueShader hue_instance;
DodgeBlurShader dodgeblur_instance;

}  // namespace

// A null map and a missing name both read as 0.
double ShaderSubject::parameter(const std::string& name) const {
    if (parameters == nullptr) {
        return 0.0;
    }
    const auto found = parameters->find(name);
    return found == parameters->end() ? 0.0 : found->second;
}

SubtractShader* const subtract_shader = &subtract_instance;
AdditiveShader* const additive_shader = &additive_instance;
OffsetShader* const offset_shader = &offset_instance;
MonochromeShader* const monochrome_shader = &monochrome_instance;
MixerShader* const mixer_shader = &mixer_instance;
HueShader* const hue_shader = &hue_instance;
DodgeBlurShader* const dodgeblur_shader = &dodgeblur_instance;

// The base shader's hooks change no GL state, bind no background texture and give no key.
void Shader::begin(const ShaderSubject&, Image*, BackgroundCopies&) {}

void Shader::end(const ShaderSubject&) {}

uint32_t Shader::get_background_texture(const BackgroundCopies&) const {
    return 0;
}

bool Shader::get_key(const ShaderSubject&, const Image&, ShaderKey&) const {
    return false;
}

// The blend-only shaders depend on nothing of the object but what every
// picture draw's key holds.
bool SubtractShader::get_key(const ShaderSubject&, const Image&, ShaderKey&) const {
    return true;
}

bool AdditiveShader::get_key(const ShaderSubject&, const Image&, ShaderKey&) const {
    return true;
}

namespace {

// Both the function and the equation are reset, since SubtractShader sets separate equations for
// colour and alpha.
void restore_normal_blend() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
}

}  // namespace

void SubtractShader::begin(const ShaderSubject&, Image*, BackgroundCopies&) {
    // Reverse subtract computes destination x ONE minus source x DST_COLOR, so the colour becomes
    // dst - src*dst; alpha keeps the ordinary add.
    glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
    glBlendFunc(GL_DST_COLOR, GL_ONE);
}

void SubtractShader::end(const ShaderSubject&) {
    restore_normal_blend();
}

void AdditiveShader::begin(const ShaderSubject&, Image*, BackgroundCopies&) {
    // Only the factors change; the blend equation is left as it is.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

void AdditiveShader::end(const ShaderSubject&) {
    restore_normal_blend();
}

GLSLShader::GLSLShader(const std::string& shader_name, bool reads_background)
    : name(shader_name), needs_background(reads_background) {}

void GLSLShader::build() {
    // The program must exist before the stages, because compile_stage attaches each stage to it.
    program = glCreateProgram();
    const GLuint vertex = compile_stage("vert", GL_VERTEX_SHADER);
    const GLuint fragment = compile_stage("frag", GL_FRAGMENT_SHADER);

    // Whatever stages were attached are linked. A failed link is printed, and linked_ then keeps
    // begin from ever binding the program.
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        const std::string log = info_log(program, true);
        std::printf("Linker failure: %s\n", log.c_str());
    }
    // Only stages that were attached can be detached; the linked program
    // no longer needs them.
    for (const GLuint stage : {vertex, fragment}) {
        // A stage of 0 was never created, or compile_stage already deleted it.
        if (stage != 0) {
            glDetachShader(program, stage);
            glDeleteShader(stage);
        }
    }

    if (linked != 0) {
        // glUniform writes to the bound program, so the program is bound while the samplers are
        // set: the picture on unit 0 and, for shaders that read the background, the copy on unit
        // 1.
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "texture"), 0);
        if (needs_background) {
            glUniform1i(glGetUniformLocation(program, "background_texture"), 1);
            texture_size_location = glGetUniformLocation(program, "texture_size");
        }
        glUseProgram(0);
        // The subclasses shown only look up locations here, which needs no bound program.
        get_uniforms();
    }
    linked_ = linked != 0;
    // built is set even on failure, so begin never builds twice.
    built = true;
}

uint32_t GLSLShader::compile_stage(const std::string& extension, uint32_t stage_type) {
    // For folder "shaders" and name "hue", the fragment stage reads "shaders/hue.frag".
    const std::string path = shader_folder() + "/" + name + "." + extension;
    std::vector<char> source;
    if (!read_whole_file(path, source)) {
        return 0;
    }
    const GLuint stage = glCreateShader(stage_type);
    const GLchar* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    // The explicit length lets GL read the buffer, which has no terminator.
    glShaderSource(stage, 1, &text, &length);
    glCompileShader(stage);

    GLint compiled = 0;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        const std::string log = info_log(stage, false);
        std::printf("Compile error in %u:\n%s\n", static_cast<unsigned>(stage_type), log.c_str());
        // A failed stage is deleted without being attached, and the 0 it returns tells build to
        // skip it.
        glDeleteShader(stage);
        return 0;
    }
    glAttachShader(program, stage);
    return stage;
}

void GLSLShader::begin(const ShaderSubject& object, Image* image, BackgroundCopies& copies) {
    if (!built) {
        build();
    }
    if (!linked_) {
        // A program that did not link is never bound: the picture draws plainly.
        return;
    }
    // The copy is made before the program is bound. Its reach is narrowed only for an upright
    // picture whose shader can bound how far it reads; otherwise the whole box is copied.
    if (needs_background) {
        ReadingBox box{object.left, object.top, object.right, object.bottom, object.upright};
        int reach_x = 0, reach_y = 0;
        if (object.upright && background_reach(object, *image, reach_x, reach_y)) {
            box.reach_x = reach_x;
            box.reach_y = reach_y;
        }
        copies.copy_under(box);
    }
    glUseProgram(program);
    if (needs_background) {
        // The texture step is one over the picture's size; an empty picture gives 0 instead of
        // dividing by zero.
        const float inverse_width =
            image->width > 0 ? 1.0f / static_cast<float>(image->width) : 0.0f;
        const float inverse_height =
            image->height > 0 ? 1.0f / static_cast<float>(image->height) : 0.0f;
        glUniform2f(texture_size_location, inverse_width, inverse_height);
    }
    // Subclass uniforms are set last, while the program is bound.
    set_uniforms(object);
}

void GLSLShader::end(const ShaderSubject&) {
    glUseProgram(0);
}

bool GLSLShader::background_reach(const ShaderSubject&, const Image&, int&, int&) const {
    return false;
}

uint32_t GLSLShader::get_background_texture(const BackgroundCopies& copies) const {
    // This is 0 when the program reads no background or did not link, so nothing is bound on unit
    // 1.
    return needs_background && linked_ ? copies.current_texture() : 0;
}

// Whether the program builds and links is the same at every draw, so the
// key need not wait for the first.
bool GLSLShader::get_key(const ShaderSubject& object, const Image& image, ShaderKey& key) const {
    // The reach, widened by kCopyReachMargin, is set only when it can be bounded. Otherwise the
    // key's reach is left untouched, which is -1 (anywhere in the box) in a fresh key.
    key_values(object, key.values);
    key.reads_under = needs_background;
    int reach_x = 0, reach_y = 0;
    if (needs_background && object.upright && background_reach(object, image, reach_x, reach_y)) {
        key.reach_x = reach_x + kCopyReachMargin;
        key.reach_y = reach_y + kCopyReachMargin;
    }
    return true;
}

// This shader has no uniforms, key values or reach of its own, so the base defaults serve.
MonochromeShader::MonochromeShader() : GLSLShader("monochrome", false) {}

MixerShader::MixerShader() : GLSLShader("colormixer", false) {}

void MixerShader::get_uniforms() {
    // A name missing from the program gives -1, and GL ignores uniform writes to location -1.
    r_location = glGetUniformLocation(program, "r");
    g_location = glGetUniformLocation(program, "g");
    b_location = glGetUniformLocation(program, "b");
}

void MixerShader::set_uniforms(const ShaderSubject& object) {
    set_bytes_uniform(r_location, object.parameter("r"));
    set_bytes_uniform(g_location, object.parameter("g"));
    set_bytes_uniform(b_location, object.parameter("b"));
}

void MixerShader::key_values(const ShaderSubject& object, std::array<double, 3>& values) const {
    // The order r, g, b fixes which key slot each parameter fills.
    values = {object.parameter("r"), object.parameter("g"), object.parameter("b")};
}

HueShader::HueShader() : GLSLShader("hue", false) {}

void HueShader::get_uniforms() {
    hue_location = glGetUniformLocation(program, "fHue");
}

void HueShader::set_uniforms(const ShaderSubject& object) {
    glUniform1f(hue_location, static_cast<float>(object.parameter("fHue")));
}

void HueShader::key_values(const ShaderSubject& object, std::array<double, 3>& values) const {
    // Unused slots are 0, so two draws with the same hue compare equal.
    values = {object.parameter("fHue"), 0.0, 0.0};
}

// Of the shaders here, only this one overrides background_reach.
OffsetShader::OffsetShader() : GLSLShader("offset", true) {}

void OffsetShader::get_uniforms() {
    width_location = glGetUniformLocation(program, "width");
    height_location = glGetUniformLocation(program, "height");
}

void OffsetShader::set_uniforms(const ShaderSubject& object) {
    glUniform1f(width_location, static_cast<float>(object.parameter("width")));
    glUniform1f(height_location, static_cast<float>(object.parameter("height")));
}

void OffsetShader::key_values(const ShaderSubject& object, std::array<double, 3>& values) const {
    values = {object.parameter("width"), object.parameter("height"), 0.0};
}

bool OffsetShader::background_reach(const ShaderSubject& object, const Image& image, int& reach_x,
                                    int& reach_y) const {
    // An empty picture cannot be scaled to the box, so the whole box is copied.
    if (image.width <= 0 || image.height <= 0) {
        return false;
    }
    // A channel of 1 shifts by the parameter in pixels of the picture, which
    // the box scales to pixels of the copy.
    const double across = std::fabs(static_cast<float>(object.parameter("width"))) *
                          (object.right - object.left) / image.width;
    const double down = std::fabs(static_cast<float>(object.parameter("height"))) *
                        (object.bottom - object.top) / image.height;
    constexpr double kFarthest = 1 << 20;  // past this, copy the whole box
    // The test is negated so that NaN, which fails every comparison, also falls back to the whole
    // box, as do reaches of 2^20 pixels or more.
    if (!(across < kFarthest && down < kFarthest)) {
        return false;
    }
    // Reaches are rounded up to whole pixels: width 4, a 200-pixel-wide box and a 100-pixel
    // picture give across 8 and reach_x 8, while 8.2 would give 9.
    reach_x = static_cast<int>(std::ceil(across));
    reach_y = static_cast<int>(std::ceil(down));
    return true;
}

// This shader reads the background but keeps the default reach, so its whole box is copied.
DodgeBlurShader::DodgeBlurShader() : GLSLShader("dodgeblur", true) {}

void DodgeBlurShader::get_uniforms() {
    vertical_location = glGetUniformLocation(program, "vertical");
    radius_location = glGetUniformLocation(program, "radius");
}

void DodgeBlurShader::set_uniforms(const ShaderSubject& object) {
    glUniform1f(vertical_location, static_cast<float>(object.parameter("vertical")));
    glUniform1f(radius_location, static_cast<float>(object.parameter("radius")));
}

void DodgeBlurShader::key_values(const ShaderSubject& object, std::array<double, 3>& values) const {
    values = {object.parameter("vertical"), object.parameter("radius"), 0.0};
}

void set_shader_path(const std::string& path) {
    shader_folder() = path;
}

const std::string& get_shader_path() {
    return shader_folder();
}

bool read_whole_file(const std::string& path, std::vector<char>& out) {
    // Any status other than Ok is a failure; the cap passed is kMaxShaderSourceBytes, 1 MiB.
    if (load_whole_file(path, kMaxShaderSourceBytes, out) != FileReadStatus::Ok) {
        std::printf("Could not load file %s\n", path.c_str());
        return false;
    }
    return true;
}
