// Powers and abilities: the head of the play block requests a power check at
// the first tick of every stretch of play; the check rebuilds Modified
// Abilities from Abilities.ini and then applies, rule by rule in name order,
// the power of every rule of Power Conditions.ini whose item conditions hold
// in the save game's "Player" group.
#include <string>

#include "core/ini_text.h"
#include "gameplay/frame5.h"
#include "objects/type_ids.h"
#include "runtime/ini.h"

namespace {

const std::string kGeneral = "General";

std::string condition_key(int n, const char* part) {
    return "Condition " + std::to_string(n) + " " + part;
}

}  // namespace

void Frame5::block_power_check() {
    // Holds again after any tick in which the play block did not run (the
    // inventory screen, a map change), and at once on a new visit.
    event();
    if (play_started_.holds(*this)) {
        groups.set(group_power_check, true);
    }
    in_group(group_power_check, [&] {
        INI& abilities = ini_object(type::ModifiedAbilities);
        event();
        abilities.load_string(ini_object(type::AbilitiesIni).to_string(), false);
        abilities.set_group(kGeneral);
        event();
        groups.set(group_powers, true);
        event();
        loop("Check Power Conditions Group", ini_object(type::PowerConditionsIni).get_group_count(),
             &Frame5::loop_check_power_conditions_group);
        event();
        if (groups.is_on(group_powers)) {
            groups.set(group_powers, false);
        }
        groups.set(group_power_check, false);
    });
}

void Frame5::loop_check_power_conditions_group() {
    in_group(group_powers, [&] {
        INI& rules = ini_object(type::PowerConditionsIni);
        event();
        rules.set_group(rules.get_group_name_at(get_loop_index("Check Power Conditions Group")));
        event();
        groups.set(group_power_condition_ok, true);
        event();
        loop_until_stopped("Test Power Condition", &Frame5::loop_test_power_condition);
    });
}

void Frame5::loop_test_power_condition() {
    in_group(group_powers, [&] {
        in_group(group_power_condition_ok, [&] {
            INI& rules = ini_object(type::PowerConditionsIni);
            const INI& save = ini_object(type::SavegameIni);
            const int n = get_loop_index("Test Power Condition");
            const std::string item_key = condition_key(n, "Item");
            const std::string check_key = condition_key(n, "Check");

            // Every condition held: the rule's power applies.
            event();
            if (!rules.has_item(item_key)) {
                // One pass has the whole effect, whatever the count says.
                if (rules.get_number("Clear Abilities", 0) > 0) {
                    loop("Reset Abilities", 1, &Frame5::loop_reset_abilities);
                }
                INI& powers = ini_object(type::PowersIni);
                powers.set_group(rules.get_string("Power", ""));
                loop("Apply This Power to Abilities", powers.get_item_count(),
                     &Frame5::loop_apply_this_power_to_abilities);
                set_loop_running(loop_running, "Test Power Condition", false);
                groups.set(group_power_condition_ok, false);
            }

            event();
            if (rules.get_string(check_key, "") == "Equipped" &&
                save.get_string(rules.get_string(item_key, ""), "") != "Equipped") {
                set_loop_running(loop_running, "Test Power Condition", false);
                groups.set(group_power_condition_ok, false);
            }

            event();
            if (rules.get_string(check_key, "") == "Owned" &&
                save.get_string(rules.get_string(item_key, ""), "").empty()) {
                set_loop_running(loop_running, "Test Power Condition", false);
                groups.set(group_power_condition_ok, false);
            }
        });
    });
}

void Frame5::loop_reset_abilities() {
    in_group(group_powers, [&] {
        in_group(group_power_condition_ok, [&] {
            event();
            INI& abilities = ini_object(type::ModifiedAbilities);
            abilities.load_string(ini_object(type::AbilitiesIni).to_string(), false);
            abilities.set_group(kGeneral);
        });
    });
}

void Frame5::loop_apply_this_power_to_abilities() {
    in_group(group_powers, [&] {
        in_group(group_power_condition_ok, [&] {
            event();
            const INI& powers = ini_object(type::PowersIni);
            const int k = get_loop_index("Apply This Power to Abilities");
            ini_object(type::ModifiedAbilities)
                .set_number(powers.get_item_name_at(k),
                            parse_number(powers.get_item_value_at(k), 0));
        });
    });
}
