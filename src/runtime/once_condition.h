// The two counter-based conditions of the event code. A once-condition holds on
// the first tick of each run of consecutive ticks in which it is evaluated, and
// at once on a new visit; a start-of-frame check holds once per visit. Each
// keeps its own copies of the frame's counters for the whole process, so a
// frame's on_start never resets them. Depends on runtime/frame.h.
#pragma once

class Frame;

class OnceCondition {
public:
    // Evaluates the condition in the frame's current tick.
    bool holds(const Frame& frame);

private:
    int next_tick_ = 0;
    int visit_ = -1;  // no visit seen yet
};

class StartOfFrameCheck {
public:
    // True at the first evaluation in each visit of the frame.
    bool holds(const Frame& frame);

private:
    int visit_ = -1;
};
