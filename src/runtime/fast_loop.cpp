// Fast loops with the chain re-test; see fast_loop.h.
#include "runtime/fast_loop.h"

#include <algorithm>
#include <optional>

#include "core/numeric.h"
#include "runtime/event_groups.h"
#include "runtime/frame.h"

// A result of zero or less fails the frame's loop test at once, so the body never runs, yet the
// caller still re-tests its chain afterwards.
int loop_count(double value, int cap) {
    return std::min(truncate_to_int(value), cap);
}

void run_fast_loop(Frame& frame, EventGroups& groups, const std::string& name, double count,
                   const std::function<void()>& body, LoopChain chain) {
    {
        // The inner braces end any OwnChain before check_chain runs, so the caller's chain is back
        // in place and marked for a whole re-test; testing inside the braces would test the loop's
        // own chain instead.
        std::optional<EventGroups::OwnChain> own;
        if (chain == LoopChain::own) {
            own.emplace(groups);
        }
        frame.run_loop(name, loop_count(count), body);
    }
    groups.check_chain();
}

void run_fast_loop_until_stopped(Frame& frame, EventGroups& groups, const std::string& name,
                                 const std::function<void()>& body, LoopChain chain) {
    {
        std::optional<EventGroups::OwnChain> own;
        if (chain == LoopChain::own) {
            own.emplace(groups);
        }
        frame.run_loop_until_stopped(name, body);
    }
    groups.check_chain();
}
