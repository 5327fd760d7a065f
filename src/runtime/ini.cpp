// INI data objects and the shared store (see ini.h).
#include "runtime/ini.h"

#include <iostream>
#include <iterator>
#include <sstream>

#include "core/platform.h"
#include "core/safe_file.h"
#include "core/string_helpers.h"

// A function-local static, built on its first call and kept until the program ends.
SharedIniStore& shared_ini_store() {
    static SharedIniStore store;
    return store;
}

// The object pointer is the INI that load_file, load_file_bytes or load_string handed to the
// reader, so each parsed item goes through store_item and its overwrite rule.
int ini_item_handler(void* object, std::string_view group, std::string_view item,
                     std::string_view value) {
    static_cast<INI*>(object)->store_item(group, item, value);
    return 1;
}

INI::INI(const std::string& name, int x, int y, int type_id) : FrameObject(name, x, y, type_id) {
    create_alterables();
}

// Moves the whole data into the store and replaces the entry, so when two objects share a key, the
// one destroyed last decides what the store keeps.
INI::~INI() {
    if (!shared_key.empty())
        shared_ini_store()[shared_key] = std::move(data);
}

void INI::use_shared_data(const std::string& key) {
    // This is a copy, so changes reach the store only at destruction, and another object that
    // binds the same key before then sees the older contents.
    data = shared_ini_store()[key];
    shared_key = key;
}

void INI::begin_file_load(const std::string& path, bool read_only_flag, bool merge) {
    read_only = read_only_flag;
    // file_path is set before the log line, so end_file_load's failure line names the converted
    // path. With merge the old data stays and, through store_item, keeps its values over the
    // file's unless overwrite is set.
    file_path = convert_path(path);
    if (!merge)
        data.clear();
    std::cout << "Loading " << file_path << " (" << name << ")" << std::endl;
}

bool INI::end_file_load(int result) const {
    if (result != 0) {
        std::cout << "INI load failed (" << file_path << ") with code " << result << std::endl;
    }
    return result == 0;
}

bool INI::load_file(const std::string& path, bool read_only_flag, bool merge,
                    IniPathOrigin origin) {
    begin_file_load(path, read_only_flag, merge);
    // A path built from world data must not make folders appear on disk.
    if (origin == IniPathOrigin::UserFolder)
        ensure_parent_directory(file_path);
    // end_file_load turns the reader's result into the return value: 0 is success, and anything
    // else prints a line and gives false.
    return end_file_load(parse_ini_file(file_path, ini_item_handler, this));
}

// substr(0, find) keeps the bytes before the first 0x1A, and with none, find gives npos and every
// byte is kept. For the bytes a=1, 0x1A, b=2, only a=1 is parsed.
bool INI::load_file_bytes(const std::string& path, std::string_view bytes, bool read_only_flag) {
    begin_file_load(path, read_only_flag, false);
    // A CR that the file's text drops, before an LF, is a blank at a line's
    // end, which the reader drops as well: only the end of the text is cut.
    return end_file_load(
        parse_ini_text(bytes.substr(0, bytes.find('\x1A')), ini_item_handler, this));
}

// Leaves file_path and read_only unchanged, and only prints the result, so a caller cannot tell a
// failed parse from a good one.
void INI::load_string(const std::string& text, bool merge) {
    if (!merge)
        data.clear();
    int result = parse_ini_text(text, ini_item_handler, this);
    if (result != 0)
        std::cout << "INI load failed with code " << result << std::endl;
}

void INI::save_file(const std::string& path, bool force) {
    // An empty path returns before file_path changes, so file_path keeps the last load's path;
    // force lifts only the read-only stop.
    if (path.empty() || (read_only && !force))
        return;
    file_path = convert_path(path);
    // Written beside the target and renamed over it: a failed save keeps the
    // old file and reports itself.
    write_file_creating_folders(file_path, to_string());
}

std::string INI::to_string() const {
    std::ostringstream text;
    write_text(text);
    return std::move(text).str();
}

void INI::write_text(std::ostream& output) const {
    write_ini_text(output, data);
}

// The group is created even when the item is then kept out. Reading a=1 and then a=2 in one group
// leaves 1, or 2 when overwrite is set.
void INI::store_item(std::string_view group, std::string_view item, std::string_view value) {
    IniGroup& items = data[std::string(group)];
    if (overwrite) {
        items.insert_or_assign(std::string(item), std::string(value));
    } else {
        items.try_emplace(std::string(item), value);
    }
}

const IniGroup* INI::find_group(const std::string& group) const {
    auto found = data.find(group);
    return found == data.end() ? nullptr : &found->second;
}

const std::string* INI::find_value(const std::string& group, const std::string& item) const {
    const IniGroup* items = find_group(group);
    if (!items)
        return nullptr;
    auto found = items->find(item);
    return found == items->end() ? nullptr : &found->second;
}

const std::pair<const std::string, std::string>* INI::item_at(const std::string& group,
                                                              int n) const {
    const IniGroup* items = find_group(group);
    // n is checked against the group's size before std::next walks n steps from the start, so the
    // cost grows with n and a bad n never passes the end.
    if (!items || n < 0 || static_cast<std::size_t>(n) >= items->size())
        return nullptr;
    return &*std::next(items->begin(), n);
}

std::string INI::get_string(const std::string& item, const std::string& fallback) const {
    return get_group_string(current_group, item, fallback);
}

std::string INI::get_group_string(const std::string& group, const std::string& item,
                                  const std::string& fallback) const {
    const std::string* value = find_value(group, item);
    return value ? *value : fallback;
}

std::string_view INI::view_string(const std::string& item) const {
    const std::string* value = find_value(current_group, item);
    return value ? std::string_view(*value) : std::string_view();
}

double INI::get_number(const std::string& item, double fallback) const {
    return get_group_number(current_group, item, fallback);
}

double INI::get_group_number(const std::string& group, const std::string& item,
                             double fallback) const {
    const std::string* value = find_value(group, item);
    // The fallback is also handed to parse_number for a value that is present.
    return value ? parse_number(*value, fallback) : fallback;
}

bool INI::has_item(const std::string& item) const {
    return has_group_item(current_group, item);
}

bool INI::has_group_item(const std::string& group, const std::string& item) const {
    return find_value(group, item) != nullptr;
}

bool INI::has_group(const std::string& group) const {
    return find_group(group) != nullptr;
}

int INI::get_group_count() const {
    return static_cast<int>(data.size());
}

int INI::get_item_count() {
    return get_group_item_count(current_group);
}

int INI::get_group_item_count(const std::string& group) {
    // operator[] here is why the item counts create the group and cannot be const.
    return static_cast<int>(data[group].size());
}

std::string INI::get_group_name_at(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= data.size())
        return "";
    return std::next(data.begin(), n)->first;
}

std::string INI::get_item_name_at(int n) const {
    return get_group_item_name_at(current_group, n);
}

std::string INI::get_group_item_name_at(const std::string& group, int n) const {
    const auto* entry = item_at(group, n);
    return entry ? entry->first : "";
}

std::string INI::get_item_value_at(int n) const {
    return get_group_item_value_at(current_group, n);
}

std::string INI::get_group_item_value_at(const std::string& group, int n) const {
    const auto* entry = item_at(group, n);
    return entry ? entry->second : "";
}

double INI::get_group_number_at(const std::string& group, int n) const {
    const auto* entry = item_at(group, n);
    // 0.0 is the result for a missing position and the fallback passed to parse_number.
    return entry ? parse_number(entry->second, 0.0) : 0.0;
}

void INI::set_group_string(const std::string& group, const std::string& item,
                           const std::string& value) {
    // The value is replaced even when overwrite is false, since that flag governs only store_item.
    data[group][item] = value;
}

void INI::set_string(const std::string& item, const std::string& value) {
    set_group_string(current_group, item, value);
}

void INI::set_group_number(const std::string& group, const std::string& item, double value) {
    set_group_string(group, item, double_to_string(value));
}

void INI::set_number(const std::string& item, double value) {
    set_group_number(current_group, item, value);
}

void INI::delete_group_item(const std::string& group, const std::string& item) {
    // Erasing an absent item removes nothing and is not an error.
    data[group].erase(item);
}

void INI::delete_item(const std::string& item) {
    delete_group_item(current_group, item);
}
