// Expression helpers; see expression.h. Float expressions below are written so
// that every intermediate is a float (x86-64 evaluates float arithmetic in
// single precision); where a step is specified in double, the operands are
// widened explicitly and the result narrowed again.
#include "core/expression.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

#include "core/numeric.h"
#include "core/window.h"

namespace {

// Shared generator state. Every draw from random_int, random_range and the pick_random overloads
// advances it, so one extra draw shifts all later results. It stays 0 until set_random_seed or
// seed_random_from_time sets it.
uint32_t random_seed = 0;
// Counts calls to draw_random only. random_int with n <= 0 and pick_random with an empty list
// return before drawing, so they leave it unchanged.
uint64_t draw_count = 0;
// Empty by default, in which case seed_random_from_time reads std::time.
std::function<int64_t()> random_time_source;

// Advances the seed and returns the 15-bit draw.
int draw_random() {
    ++draw_count;
    // Unsigned arithmetic wraps mod 2^32. Bits 16 to 30 form the draw, so it lies in 0..32767.
    // From seed 0 the seed becomes 2531011 and the first draw is 38.
    random_seed = random_seed * 214013u + 2531011u;
    return static_cast<int>((random_seed >> 16) & 32767u);
}

// The ends may come in either order. A NaN x fails both tests and comes back unchanged.
float limit(float x, float p, float q) {
    float lo = p < q ? p : q;
    float hi = p < q ? q : p;
    if (x < lo) {
        return lo;
    }
    if (x > hi) {
        return hi;
    }
    return x;
}

// One operand slot each for power and modulo. A store writes the slot and returns its address, and
// the matching stored function reads it. A second store before that read replaces the first value.
double pow_base = 0.0;
double mod_base = 0.0;

}  // namespace

void set_random_seed(int seed) {
    random_seed = static_cast<uint32_t>(seed);
}

// The full 64-bit time is returned, but only its low 32 bits become the seed.
int64_t seed_random_from_time() {
    const int64_t now =
        random_time_source ? random_time_source() : static_cast<int64_t>(std::time(nullptr));
    random_seed = static_cast<uint32_t>(now);
    return now;
}

void set_random_time_source(std::function<int64_t()> source) {
    random_time_source = std::move(source);
}

uint64_t random_draw_count() {
    return draw_count;
}

int random_int(int n) {
    if (n <= 0) {
        return 0;
    }
    // Each result covers a bucket of equal width. For n = 10 the width is 32767 / 10 + 1 = 3277,
    // and the largest draw gives 32767 / 3277 = 9. For n = 32767 the width is 2, so results stop
    // at 16383.
    return draw_random() / (32767 / n + 1);
}

bool random_chance(int a, int n) {
    // With n <= 0 no draw is made and the result is simply 0 < a.
    return random_int(n) < a;
}

float random_range(float a, float b) {
    float span = b - a;
    // 32767.0 is a double, so the quotient, the product and the sum are formed in double and
    // narrowed once. Draw 0 gives a and draw 32767 gives b.
    return static_cast<float>(a + span * (draw_random() / 32767.0));
}

int pick_random(int count, std::initializer_list<int> choices) {
    if (count <= 0) {
        std::printf("Invalid pick_random count!\n");
        return 0;
    }
    // The draw is made against count, not the list's size. A position past the end of the list
    // gives 0, after the draw has already been made.
    int index = random_int(count);
    if (static_cast<size_t>(index) >= choices.size()) {
        return 0;
    }
    return choices.begin()[index];
}

int pick_random(std::span<const int> choices) {
    if (choices.empty()) {
        std::printf("Invalid pick_random count!\n");
        return 0;
    }
    // The draw is made against the list's own size.
    return choices[static_cast<size_t>(random_int(static_cast<int>(choices.size())))];
}

bool compare_values(float a, float b, int op) {
    // A NaN operand makes every code false except 1.
    switch (op) {
        case 0:
            return a == b;
        case 1:
            return a != b;
        case 2:
            return a > b;
        case 3:
            return a < b;
        case 4:
            return a >= b;
        case 5:
            return a <= b;
        default:
            return false;
    }
}

float choose_by_compare(float a, float b, int op, float x, float y) {
    return compare_values(a, b, op) ? x : y;
}

int choose_int_by_compare(float a, float b, int op, int x, int y) {
    return compare_values(a, b, op) ? x : y;
}

float clamp_value(float x, float p, float q) {
    return limit(x, p, q);
}

float nearest_value(float x, float a, float b) {
    // Both distances are rounded to float, and a tie goes to a.
    float to_b = std::fabs(x - b);
    float to_a = std::fabs(x - a);
    return to_b < to_a ? b : a;
}

float normalize_value(float x, float lo, float hi, bool clamp) {
    float num = x - lo;
    float den = hi - lo;
    // Without clamp the quotient passes through as it is: x = 15 in 0..10 gives 1.5, and with
    // clamp it gives 1.
    float v = num / den;
    return clamp ? limit(v, 0.0f, 1.0f) : v;
}

float map_range(float x, float in_lo, float in_hi, float out_lo, float out_hi, bool clamp) {
    // Offset, times the output span, then divided by the input span, each step rounded to float.
    // For x = 5, mapping 0..10 to 100..200: 5 * 100 / 10 + 100 = 150. limit accepts reversed
    // outputs, so clamp still works when out_lo > out_hi.
    float a = x - in_lo;
    float out_span = out_hi - out_lo;
    float in_span = in_hi - in_lo;
    float scaled = a * out_span;
    float divided = scaled / in_span;
    float v = divided + out_lo;
    return clamp ? limit(v, out_lo, out_hi) : v;
}

float lerp_value(float t, float a, float b, bool clamp) {
    float span = b - a;
    float scaled = span * t;
    float v = scaled + a;
    // limit takes a and b in either order, so clamp also works when b < a.
    return clamp ? limit(v, a, b) : v;
}

float wrap_value(float x, float m) {
    // fmod keeps the sign of x, so adding m and taking fmod again moves a negative remainder into
    // 0..m. For x = -1 and m = 4: fmod gives -1, the sum is 3, and the result is 3.
    float inner = static_cast<float>(std::fmod(static_cast<double>(x), static_cast<double>(m)));
    float sum = m + inner;
    return static_cast<float>(std::fmod(static_cast<double>(sum), static_cast<double>(m)));
}

float wrap_range(float x, float lo, float hi) {
    // Works in unit space: the position within lo..hi as a fraction, wrapped to 0..1, then mapped
    // back. For x = 12 in 0..10: 1.2 wraps to about 0.2, which maps to about 2.
    float n = normalize_value(x, lo, hi, false);
    float w = wrap_value(n, 1.0f);
    return map_range(w, 0.0f, 1.0f, lo, hi, false);
}

float ping_pong_value(float x, float a, float b) {
    // Both branches draw the same triangle, with the bounds swapped so that d is positive. For a =
    // 0 and b = 10: x = 0 wraps -10 to 10 and gives 0, and x = 10 wraps 0 to 0 and gives 10.
    if (b > a) {
        float d = b - a;
        float twice = 2.0f * d;
        float w = wrap_value(x - b, twice);
        float off = w - d;
        return std::fabs(off) + a;
    }
    float d = a - b;
    float twice = 2.0f * d;
    float w = wrap_value(x - a, twice);
    float off = w - d;
    return std::fabs(off) + b;
}

float approach_value(float x, float step, float target) {
    // The step is added or subtracted according to the direction of target, and the comparison
    // stops the result at target. When x already equals target, the second branch returns target
    // for any non-negative step.
    if (target > x) {
        float v = x + step;
        return v < target ? v : target;
    }
    float v = x - step;
    return v > target ? v : target;
}

float wave_value(int kind, float x, float in_lo, float in_hi, float out_lo, float out_hi) {
    constexpr float two_pi = 6.2831855f;
    switch (kind) {
        case 0:
        case 1: {
            // The period maps to a full turn. Sine or cosine is taken in double and narrowed, then
            // -1..1 is mapped to the output range.
            float angle = map_range(x, in_lo, in_hi, 0.0f, two_pi, false);
            double a = static_cast<double>(angle);
            float s = static_cast<float>(kind == 0 ? std::sin(a) : std::cos(a));
            return map_range(s, -1.0f, 1.0f, out_lo, out_hi, false);
        }
        case 2:
            // Rising saw: the linear map is wrapped back into the output range. Case 3 swaps the
            // output ends, so the wave falls.
            return wrap_range(map_range(x, in_lo, in_hi, out_lo, out_hi, false), out_lo, out_hi);
        case 3:
            return wrap_range(map_range(x, in_lo, in_hi, out_hi, out_lo, false), out_lo, out_hi);
        case 4: {
            // Half the period spans the whole output range, so the ping-pong climbs over the first
            // half and comes back over the second.
            float half = (in_hi - in_lo) / 2.0f;
            float mid = in_lo + half;
            float v = map_range(x, in_lo, mid, out_lo, out_hi, false);
            return ping_pong_value(v, out_lo, out_hi);
        }
        case 5: {
            // The midpoint is compared in double precision, unrounded.
            float span = in_hi - in_lo;
            // span / 2.0 is a double, so mid is never rounded to float. The first half-period
            // gives out_lo and the rest gives out_hi.
            double mid = in_lo + span / 2.0;
            return wrap_range(x, in_lo, in_hi) < mid ? out_lo : out_hi;
        }
        default:
            return 0.0f;
    }
}

int round_half_away(float x) {
    // 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) = -3. Zero takes the second branch:
    // ceil(-0.5) is -0, which converts to 0.
    if (x > 0.0f) {
        float up = x + 0.5f;
        return truncate_to_int(std::floor(up));
    }
    float down = x - 0.5f;
    return truncate_to_int(std::ceil(down));
}

float float_mod(float a, float b) {
    // For a = -1 and b = 4: q = -0.25 floors to -1, and -1 + 4 = 3, so the result takes the sign
    // of b.
    float q = a / b;
    float f = std::floor(q);
    return static_cast<float>(static_cast<double>(a) -
                              static_cast<double>(f) * static_cast<double>(b));
}

int random_range_int(float a, float b) {
    // Each integer variant rounds only the float function's final result; the intermediate steps
    // keep their fractions.
    return round_half_away(random_range(a, b));
}
int clamp_value_int(float x, float p, float q) {
    return round_half_away(clamp_value(x, p, q));
}
int nearest_value_int(float x, float a, float b) {
    return round_half_away(nearest_value(x, a, b));
}
int normalize_value_int(float x, float lo, float hi, bool clamp) {
    return round_half_away(normalize_value(x, lo, hi, clamp));
}
int map_range_int(float x, float in_lo, float in_hi, float out_lo, float out_hi, bool clamp) {
    return round_half_away(map_range(x, in_lo, in_hi, out_lo, out_hi, clamp));
}
int wave_value_int(int kind, float x, float in_lo, float in_hi, float out_lo, float out_hi) {
    return round_half_away(wave_value(kind, x, in_lo, in_hi, out_lo, out_hi));
}
int wrap_value_int(float x, float m) {
    return round_half_away(wrap_value(x, m));
}
int wrap_range_int(float x, float lo, float hi) {
    return round_half_away(wrap_range(x, lo, hi));
}
int lerp_value_int(float t, float a, float b, bool clamp) {
    return round_half_away(lerp_value(t, a, b, clamp));
}
int ping_pong_value_int(float x, float a, float b) {
    return round_half_away(ping_pong_value(x, a, b));
}
int choose_by_compare_int(float a, float b, int op, float x, float y) {
    return round_half_away(choose_by_compare(a, b, op, x, y));
}
int approach_value_int(float x, float step, float target) {
    return round_half_away(approach_value(x, step, target));
}

double math_abs(double x) {
    return std::fabs(x);
}
double math_sin(double degrees) {
    // std::sin and std::cos take radians, so the degrees are scaled first.
    return std::sin(degrees * 0.017453292519943295);
}
double math_cos(double degrees) {
    return std::cos(degrees * 0.017453292519943295);
}
double math_atan2(double y, double x) {
    // The radian result of atan2 is scaled to degrees, so it lies in -180..180.
    return std::atan2(y, x) * 57.29577951308232;
}

double* store_pow_base(double a) {
    pow_base = a;
    return &pow_base;
}

double* store_mod_base(double a) {
    mod_base = a;
    return &mod_base;
}

double pow_stored(const double* base, double exponent) {
    // Reads the slot at the time of the call, so the value from the latest matching store is the
    // one used.
    return std::pow(*base, exponent);
}
double fmod_stored(const double* base, double divisor) {
    return std::fmod(*base, divisor);
}

bool is_key_held(int key) {
    const Window* window = get_window();
    // The sign test comes first, so no negative number reaches the window, and a null window gives
    // false.
    return key >= 0 && window != nullptr && window->is_key_held(key);
}

bool is_mouse_button_held(int button) {
    const Window* window = get_window();
    return button >= 0 && window != nullptr && window->is_mouse_button_held(button);
}
