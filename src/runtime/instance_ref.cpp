// The registry of live instances behind InstanceRef; see instance_ref.h.
//
// An open-addressing table (linear probing, deletion by shifting back) keyed
// by serial id: a lookup is a probe or two, and registering an instance
// allocates nothing except when the table doubles, so opening the inventory
// (hundreds of glyph instances in one tick) costs no allocation per instance.
#include "runtime/instance_ref.h"

#include <vector>

namespace {

class LiveInstances {
public:
    FrameObject* find(uint64_t id) const {
        for (std::size_t i = home(id);; i = next(i)) {
            if (slots_[i].id == id) {
                return slots_[i].object;
            }
            if (slots_[i].id == 0) {
                return nullptr;
            }
        }
    }

    void insert(uint64_t id, FrameObject* object) {
        if (2 * (count_ + 1) > slots_.size()) {
            grow();
        }
        place(id, object);
        ++count_;
    }

    void erase(uint64_t id) {
        std::size_t hole = home(id);
        while (slots_[hole].id != id) {
            if (slots_[hole].id == 0) {
                return;
            }
            hole = next(hole);
        }
        // Shift back the entries of the run after the hole whose home does not
        // lie between the hole and their slot, so every probe still finds them.
        for (std::size_t i = next(hole); slots_[i].id != 0; i = next(i)) {
            const std::size_t want = home(slots_[i].id);
            const bool reachable_past_hole =
                hole <= i ? (want <= hole || want > i) : (want <= hole && want > i);
            if (reachable_past_hole) {
                slots_[hole] = slots_[i];
                hole = i;
            }
        }
        slots_[hole] = {};
        --count_;
    }

private:
    struct Slot {
        uint64_t id = 0;  // 0: empty (serial ids start at 1)
        FrameObject* object = nullptr;
    };

    std::size_t home(uint64_t id) const {
        // Serials are consecutive: a multiplicative mix spreads them.
        return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

    void place(uint64_t id, FrameObject* object) {
        std::size_t i = home(id);
        while (slots_[i].id != 0) {
            i = next(i);
        }
        slots_[i] = {id, object};
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
        for (const Slot& slot : old) {
            if (slot.id != 0) {
                place(slot.id, slot.object);
            }
        }
    }

    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    std::size_t count_ = 0;
};

// Never freed: objects may still be deleted while the program exits.
LiveInstances& registry() {
    static auto* live = new LiveInstances();
    return *live;
}

uint64_t next_serial = 1;

constexpr double kSerialLimit = 9007199254740992.0;  // 2^53

}  // namespace

std::string InstanceRef::to_string() const {
    return std::to_string(id);
}

FrameObject* InstanceRef::get() const {
    return id == 0 ? nullptr : registry().find(id);
}

FrameObject* instance_from_number(double number) {
    if (!(number >= 1.0 && number < kSerialLimit)) {
        return nullptr;
    }
    const uint64_t id = static_cast<uint64_t>(number);
    if (static_cast<double>(id) != number) {
        return nullptr;
    }
    return InstanceRef(id).get();
}

uint64_t register_instance(FrameObject* object) {
    const uint64_t id = next_serial++;
    registry().insert(id, object);
    return id;
}

void unregister_instance(uint64_t id) {
    registry().erase(id);
}
