// Event groups: flags, the group-active condition and the chain test; see
// event_groups.h.
#include "runtime/event_groups.h"

EventGroups::EventGroups(std::span<const GroupSpec> table)
    : table_(table), flags_(table.size(), 0) {
    reset();
}

void EventGroups::reset() {
    for (std::size_t g = 0; g < table_.size(); ++g) {
        flags_[g] = table_[g].initial;
    }
    chain_.clear();
    chain_on_ = true;
}

bool EventGroups::active(int group) const {
    for (int g = group; g != kNoGroup; g = table_[static_cast<std::size_t>(g)].parent) {
        if (!is_on(g)) {
            return false;
        }
    }
    return true;
}

void EventGroups::check_chain() const {
    if (chain_on_) {
        return;
    }
    for (std::size_t depth = 0; depth < chain_.size(); ++depth) {
        if (!is_on(chain_[depth])) {
            throw GroupExit{depth};
        }
    }
    chain_on_ = true;
}

bool EventGroups::enter(std::span<const int> chain) {
    for (int group : chain) {
        if (!is_on(group)) {
            return false;
        }
    }
    chain_.insert(chain_.end(), chain.begin(), chain.end());
    return true;
}

// A chain that comes or comes back is tested whole at its next test.
EventGroups::OwnChain::OwnChain(EventGroups& groups) : groups_(groups) {
    saved_.swap(groups_.chain_);
    groups_.chain_on_ = false;
}

EventGroups::OwnChain::~OwnChain() {
    saved_.swap(groups_.chain_);
    groups_.chain_on_ = false;
}
