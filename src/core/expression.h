// Expression helpers of the event language: the shared random generator,
// comparison by operator code, the numeric shaping functions (clamp, map, wrap,
// ping-pong, approach, waves) with their integer variants, degree trigonometry,
// power and modulo, and the held-input tests.
//
// Precision is part of the game's feel: the shaping functions work in single
// precision and round every intermediate result to float; the trigonometry,
// power and modulo work in double precision. Integer variants round halves away
// from zero. Held input goes through the window seam (runtime/window.h).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

// ---- Random generator --------------------------------------------------------
// seed := seed * 214013 + 2531011 (mod 2^32); a draw is (seed >> 16) & 32767.

void set_random_seed(int seed);
// Seeds from the wall clock (seconds since the epoch, low 32 bits) and returns
// that time.
int64_t seed_random_from_time();
// Replaces the wall clock that seed_random_from_time reads, so a test can pin
// the seed; an empty function restores the clock.
void set_random_time_source(std::function<int64_t()> source);
// Draws made from the shared generator since the process started; tests
// compare it before and after the code they run.
uint64_t random_draw_count();

// 0 to n - 1 for n from 1 to 32767 (the top of the range is unreachable when
// 32767 / n + 1 does not divide 32768). 0 without drawing when n <= 0.
int random_int(int n);
// random_int(n) < a.
bool random_chance(int a, int n);
// a + (b - a) * (draw / 32767.0) in single precision; both ends can occur.
float random_range(float a, float b);

// One of the choices, the one at position random_int(count). Without choices
// (count <= 0) prints "Invalid pick_random count!" and gives 0.
int pick_random(int count, std::initializer_list<int> choices);
// One of the choices, the one at position random_int(choices.size()): the count
// is the list's own, so no position can fall outside it. An empty list prints
// "Invalid pick_random count!" and gives 0 without drawing.
int pick_random(std::span<const int> choices);
template <class... Ints>
int pick_random(int count, Ints... choices) {
    return pick_random(count, std::initializer_list<int>{static_cast<int>(choices)...});
}

// ---- Comparison by operator code -------------------------------------------
// 0 ==, 1 !=, 2 >, 3 <, 4 >=, 5 <=; any other code is false.
bool compare_values(float a, float b, int op);
float choose_by_compare(float a, float b, int op, float x, float y);
int choose_int_by_compare(float a, float b, int op, int x, int y);

// ---- Numeric shaping (single precision) -------------------------------------

// x limited to the range between p and q, in either order.
float clamp_value(float x, float p, float q);
// b when x is strictly nearer to b than to a, else a.
float nearest_value(float x, float a, float b);
// (x - lo) / (hi - lo), limited to 0..1 with clamp.
float normalize_value(float x, float lo, float hi, bool clamp);
// x mapped linearly from [in_lo, in_hi] to [out_lo, out_hi], limited to the
// output range with clamp.
float map_range(float x, float in_lo, float in_hi, float out_lo, float out_hi, bool clamp);
// (b - a) * t + a, limited to a..b with clamp.
float lerp_value(float t, float a, float b, bool clamp);
// x wrapped into 0..m (for positive m).
float wrap_value(float x, float m);
// x wrapped into lo..hi.
float wrap_range(float x, float lo, float hi);
// A triangle between the two bounds, at the lower bound when x is at it.
float ping_pong_value(float x, float a, float b);
// x moved by step toward target, never past it.
float approach_value(float x, float step, float target);
// One period spans in_lo..in_hi. Kinds: 0 sine, 1 cosine, 2 rising saw,
// 3 falling saw, 4 triangle, 5 square; any other kind gives 0.
float wave_value(int kind, float x, float in_lo, float in_hi, float out_lo, float out_hi);

// Rounds halves away from zero; the +-0.5 is added in single precision, so
// 0.49999997 gives 1. Saturates like every float-to-int conversion.
int round_half_away(float x);

// a - floor(a / b) * b: quotient and floor in single precision, product and
// difference in double, result in single.
float float_mod(float a, float b);

// Integer variants: round_half_away of the float function's result.
int random_range_int(float a, float b);
int clamp_value_int(float x, float p, float q);
int nearest_value_int(float x, float a, float b);
int normalize_value_int(float x, float lo, float hi, bool clamp);
int map_range_int(float x, float in_lo, float in_hi, float out_lo, float out_hi, bool clamp);
int wave_value_int(int kind, float x, float in_lo, float in_hi, float out_lo, float out_hi);
int wrap_value_int(float x, float m);
int wrap_range_int(float x, float lo, float hi);
int lerp_value_int(float t, float a, float b, bool clamp);
int ping_pong_value_int(float x, float a, float b);
int choose_by_compare_int(float a, float b, int op, float x, float y);
int approach_value_int(float x, float step, float target);

// ---- Double precision -------------------------------------------------------

double math_abs(double x);
double math_sin(double degrees);
double math_cos(double degrees);
// atan2(y, x) in degrees.
double math_atan2(double y, double x);

// Power and modulo of the event language: the generated code stores the left
// operand first and passes the returned address with the right operand.
double* store_pow_base(double a);
double* store_mod_base(double a);
double pow_stored(const double* base, double exponent);
double fmod_stored(const double* base, double divisor);

// ---- Held input ---------------------------------------------------------------
// The window's current state (as opposed to the frame's pressed-this-tick
// buffers); false for negative numbers and when no window exists.
bool is_key_held(int key);
bool is_mouse_button_held(int button);
