// Event groups: the byte flags that switch a frame's groups of events on and
// off, declared once in a table with their initial values and their nesting.
// While events run, the groups entered so far form the chain of the current
// event; at the start of every event and after every fast loop the chain is
// tested outermost first, and the first group found switched off ends for the
// tick: the rest of it is skipped to its end. Depends on nothing but the
// standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One row of a frame's group table; parent is the enclosing group, or
// kNoGroup for a top-level group.
struct GroupSpec {
    const char* name;
    std::uint8_t initial;
    int parent;
};

constexpr int kNoGroup = -1;

class EventGroups {
public:
    // The table must outlive the object (frames keep theirs in static storage).
    explicit EventGroups(std::span<const GroupSpec> table);

    // Start of a visit: every flag := its initial value, no group entered.
    void reset();

    bool is_on(int group) const { return flags_[static_cast<std::size_t>(group)] != 0; }
    // Clearing a group that encloses the running event ends that group once the
    // event's own actions are done (at the next event or loop re-test).
    void set(int group, bool on) {
        flags_[static_cast<std::size_t>(group)] = on ? 1 : 0;
        chain_on_ = chain_on_ & on;
    }
    // The group-active condition: the flag and those of every enclosing group are 1.
    bool active(int group) const;

    // Runs body inside the given groups, outermost first, when every flag is 1;
    // otherwise skips it. A group of the chain that ends inside body ends here.
    template <class Body>
    void run_in(std::span<const int> chain, Body&& body);
    template <class Body>
    void run_group(int group, Body&& body) {
        const int chain[] = {group};
        run_in(chain, body);
    }

    // The chain test at the start of every event and after every fast loop:
    // ends the outermost entered group whose flag is 0, skipping the rest of the
    // event and of that group.
    void check_chain() const;

    // For loops whose events test a chain of their own instead of their
    // caller's: while it lives, no group is entered; the caller's chain comes
    // back when it ends.
    class OwnChain {
    public:
        explicit OwnChain(EventGroups& groups);
        ~OwnChain();
        OwnChain(const OwnChain&) = delete;
        OwnChain& operator=(const OwnChain&) = delete;

    private:
        EventGroups& groups_;
        std::vector<int> saved_;
    };

    std::size_t size() const { return flags_.size(); }
    const GroupSpec& spec(int group) const { return table_[static_cast<std::size_t>(group)]; }
    // The groups entered by the running event, outermost first.
    const std::vector<int>& chain() const { return chain_; }

private:
    // Thrown by check_chain; caught by the scope that entered the group at depth.
    struct GroupExit {
        std::size_t depth;
    };

    // Tests the flags outermost first; enters them all when all are 1.
    bool enter(std::span<const int> chain);
    void leave(std::size_t depth) { chain_.resize(depth); }

    std::span<const GroupSpec> table_;
    std::vector<std::uint8_t> flags_;
    std::vector<int> chain_;
    // Every group of the chain is on: known from the last chain test or the
    // last reset while no flag has been switched off since (entering a group
    // tests it, leaving one keeps it true). The test at every event of a
    // level build is then a single read.
    mutable bool chain_on_ = true;
};

template <class Body>
void EventGroups::run_in(std::span<const int> chain, Body&& body) {
    const std::size_t base = chain_.size();
    if (!enter(chain)) {
        return;
    }
    struct Leave {
        EventGroups& groups;
        std::size_t depth;
        ~Leave() { groups.leave(depth); }
    } leave_on_return{*this, base};
    try {
        body();
    } catch (const GroupExit& exit) {
        if (exit.depth < base) {
            throw;  // a group entered further out ends
        }
    }
}
