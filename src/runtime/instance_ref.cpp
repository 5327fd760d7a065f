// The registry of live instances behind InstanceRef; see instance_ref.h.
#include "runtime/instance_ref.h"

#include <unordered_map>

namespace {

// Never freed: objects may still be deleted while the program exits.
std::unordered_map<uint64_t, FrameObject*>& registry() {
    static auto* live = new std::unordered_map<uint64_t, FrameObject*>();
    return *live;
}

uint64_t next_serial = 1;

constexpr double kSerialLimit = 9007199254740992.0;  // 2^53

}  // namespace

std::string InstanceRef::to_string() const {
    return std::to_string(id);
}

FrameObject* InstanceRef::get() const {
    auto& live = registry();
    auto it = live.find(id);
    return it == live.end() ? nullptr : it->second;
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
    registry()[id] = object;
    return id;
}

void unregister_instance(uint64_t id) {
    registry().erase(id);
}
