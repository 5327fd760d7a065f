// Item Container contact and the save-pending trigger. Every tick of play the
// frame learns which container the Alchemist touches: the first Item
// Container, in instance order, that overlaps its movement shape gives its
// reference and name to Frame Variables. A container touched for the first
// time since the map was set up, or after another one, requests a save.
// Depends on the frame's holders and the object references of runtime/.
#include <string>

#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/creature_types.h"
#include "objects/type_ids.h"
#include "runtime/active.h"

void Frame5::block_container_contact() {
    ObjectValues& variables = frame_variables();
    ObjectStrings& names = *get_instance(kFrameVariablesType)->alterable_strings;

    event();
    names.set(frame_string::kTouchedContainerName, "");

    // The Alchemist still wears the shape the contact probes left (animation 12).
    event();
    Active& self = alchemist();
    for (FrameObject* container : get_instances(type::ItemContainer)) {
        if (container->overlaps(&self)) {
            variables.set(frame_value::kTouchedContainer, container->get_ref().to_number());
            names.set(frame_string::kTouchedContainerName,
                      container->alterable_strings->get(item_container::kName));
            break;
        }
    }
}

void Frame5::block_save_pending_trigger() {
    ObjectStrings& names = *get_instance(kFrameVariablesType)->alterable_strings;
    event();
    const std::string touched = names.get(frame_string::kTouchedContainerName);
    if (!touched.empty() && touched != names.get(frame_string::kLastContainerName)) {
        names.set(frame_string::kLastContainerName, touched);
        request_container_save();
    }
}
