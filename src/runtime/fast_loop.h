// Fast loops of the event code: named loops over the frame's index and
// running-flag maps, run for a count or until the body stops them. After every
// loop call, even one of count 0, the chain of the calling event is tested
// again (EventGroups::check_chain), so a body that switched off a group of that
// chain ends the group. Depends on runtime/frame.h and runtime/event_groups.h.
#pragma once

#include <functional>
#include <limits>
#include <string>

class EventGroups;
class Frame;

// The most passes a movement loop makes: a wall or a screen edge ends a move
// long before, so only a corrupt speed reaches it.
constexpr int kMovementLoopCap = 1024;

// A loop count from an expression: truncated toward zero and saturated (NaN
// gives 0), then held at cap.
int loop_count(double value, int cap = std::numeric_limits<int>::max());

// Whose chain the body's events test: the calling event's (the rule for almost
// every loop), or one the body enters itself (the sound loops test only the
// main and audio groups, whatever started them).
enum class LoopChain { caller, own };

// Runs loop `name` for loop_count(count) passes (none when 0 or less), then
// re-tests the calling event's chain.
void run_fast_loop(Frame& frame, EventGroups& groups, const std::string& name, double count,
                   const std::function<void()>& body, LoopChain chain = LoopChain::caller);
// Runs loop `name` until its body clears the running flag, then re-tests the
// calling event's chain.
void run_fast_loop_until_stopped(Frame& frame, EventGroups& groups, const std::string& name,
                                 const std::function<void()>& body,
                                 LoopChain chain = LoopChain::caller);
