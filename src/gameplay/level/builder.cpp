// The builder's cell snapshot and object helpers; see builder.h.
#include "gameplay/level/builder.h"

#include "core/numeric.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "objects/object_registry.h"
#include "runtime/active.h"
#include "runtime/frame.h"

// Hands the first Scenery Generator Variables and Constants instances to the private constructor.
// Both are dereferenced without a check, so each must already exist.
BuilderCell::BuilderCell(Frame& frame)
    : BuilderCell(*frame.get_instance(type::SceneryGeneratorVariables),
                  *frame.get_instance(type::SceneryGeneratorConstants)) {}

// The centre x and y are read once here, while the five cell strings and the set holder are bound
// by reference.
BuilderCell::BuilderCell(const FrameObject& variables, const FrameObject& constants)
    : cell_(variables.alterable_strings->view(scenery_string::kCell)),
      above_(variables.alterable_strings->view(scenery_string::kAbove)),
      below_(variables.alterable_strings->view(scenery_string::kBelow)),
      left_(variables.alterable_strings->view(scenery_string::kLeft)),
      right_(variables.alterable_strings->view(scenery_string::kRight)),
      cx_(variables.alterables->get(scenery_value::kCentreX)),
      cy_(variables.alterables->get(scenery_value::kCentreY)),
      sets_(*constants.alterable_strings) {}

// Looks for the whole cell text in category k's character set, starting at offset 0. Any match
// position counts.
bool BuilderCell::in_category(unsigned k) const {
    return find_string(sets_.view(k), cell_, 0) >= 0;
}

bool BuilderCell::is_ground(const std::string& text) const {
    return find_string(sets_.view(category::kGround), text, 0) >= 0;
}

Active& builder_tool(Frame& frame, int type_id) {
    return static_cast<Active&>(*frame.get_instance(type_id));
}

// The dynamic_cast gives null when the placed object is not an Active.
Active* create_level_active(Frame& frame, int type_id, unsigned layer) {
    return dynamic_cast<Active*>(place_object(frame, type_id, 0, 0, layer));
}

// Truncation toward zero turns -2.7 into -2 and 2.7 into 2.
void place_at(FrameObject& object, double x, double y) {
    object.set_x(truncate_to_int(x));
    object.set_y(truncate_to_int(y));
}
