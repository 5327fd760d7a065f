// INI: the object kind that holds keyed data, groups of items whose values are
// strings. Frames create INI objects like any other instance; the event code
// loads them from files, reads and changes their items, saves them, and hands
// their contents from one frame to the next through the program-wide
// SharedIniStore. Depends on runtime/frame_object.h, runtime/ini_text.h (the
// text form), runtime/platform.h (paths, folders) and runtime/safe_file.h.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "core/ini_text.h"
#include "runtime/frame_object.h"

// Where a path handed to INI::load_file comes from.
enum class IniPathOrigin {
    // The settings and save folders the game writes: missing parent folders of
    // the file are created, so that a later save has a place to go.
    UserFolder,
    // Built from a world's data (world, level and data files): nothing is
    // created on disk for it.
    WorldData,
};

class INI : public FrameObject {
public:
    INI(const std::string& name, int x, int y, int type_id);
    // Draws nothing, whatever its state.
    bool get_draw_key(DrawKey& key) const override { return key_of_no_draw(key); }
    // Writes the data back to the SharedIniStore when bound to a key.
    ~INI() override;

    // Binds the object to a store key: data := a copy of the store's entry,
    // which is created empty when missing. Written back at destruction.
    void use_shared_data(const std::string& key);

    // Loads a file; merge keeps the current data and adds only items it does
    // not hold yet. Prints "Loading <path> (<name>)", and a failure line for a
    // file that cannot be read (-1) or has a bad line (its number). True when
    // the whole file was read with no bad line.
    bool load_file(const std::string& path, bool read_only, bool merge, IniPathOrigin origin);
    // Like load_file without merge on the bytes of the file at path, read
    // whole by a caller that checks them too: the same lines, the bytes taken
    // as the file's text (a CR LF pair as LF, a byte 0x1A ending the text).
    // Makes no folder.
    bool load_file_bytes(const std::string& path, std::string_view bytes, bool read_only);
    // Like load_file on text in memory; prints only a failure line.
    void load_string(const std::string& text, bool merge);
    // Writes the data as text, replacing the file safely. Does nothing for an
    // empty path, or when read-only and not forced.
    void save_file(const std::string& path, bool force);
    // The data as text with LF line ends.
    std::string to_string() const;
    void write_text(std::ostream& output) const;

    // Stores a value read from text: the first value read for an item wins
    // unless the overwrite flag is set.
    void store_item(std::string_view group, std::string_view item, std::string_view value);

    // The group used by the operations without a group argument; not created.
    void set_group(const std::string& group) { current_group = group; }

    // Reads. Missing groups, items and positions give the default (or "" / 0)
    // and create nothing, except the two item counts, which create the group.
    std::string get_string(const std::string& item, const std::string& fallback) const;
    std::string get_group_string(const std::string& group, const std::string& item,
                                 const std::string& fallback) const;
    // The item's value in the current group, "" when missing, without a copy:
    // the view lasts until the data next changes.
    std::string_view view_string(const std::string& item) const;
    double get_number(const std::string& item, double fallback) const;
    double get_group_number(const std::string& group, const std::string& item,
                            double fallback) const;
    bool has_item(const std::string& item) const;
    bool has_group_item(const std::string& group, const std::string& item) const;
    bool has_group(const std::string& group) const;
    int get_group_count() const;
    int get_item_count();
    int get_group_item_count(const std::string& group);
    std::string get_group_name_at(int n) const;
    std::string get_item_name_at(int n) const;
    std::string get_group_item_name_at(const std::string& group, int n) const;
    std::string get_item_value_at(int n) const;
    std::string get_group_item_value_at(const std::string& group, int n) const;
    double get_group_number_at(const std::string& group, int n) const;

    // Writes. Each creates the group and the item as needed and replaces any
    // value. Numbers are stored as number text (six significant digits).
    void set_group_string(const std::string& group, const std::string& item,
                          const std::string& value);
    void set_string(const std::string& item, const std::string& value);
    void set_group_number(const std::string& group, const std::string& item, double value);
    void set_number(const std::string& item, double value);
    // Removes the item; the group is created when missing and stays when it
    // becomes empty.
    void delete_group_item(const std::string& group, const std::string& item);
    void delete_item(const std::string& item);

    std::string current_group;
    IniData data;
    bool overwrite = false;  // nothing in the game sets it
    bool read_only = false;  // set by every load_file
    bool auto_save = false;  // nothing in the game sets it: saves are explicit
    std::string file_path;   // the path of the last load or save
    std::string shared_key;  // "" unless bound to the SharedIniStore

private:
    // The start and end of every file load: the flags, the path and the line
    // that names it; then the failure line for a result other than 0.
    void begin_file_load(const std::string& path, bool read_only, bool merge);
    bool end_file_load(int result) const;

    const IniGroup* find_group(const std::string& group) const;
    const std::string* find_value(const std::string& group, const std::string& item) const;
    const std::pair<const std::string, std::string>* item_at(const std::string& group, int n) const;
};

// The reader's handler for INI objects: stores the item in the INI object
// given as user pointer and always accepts it.
int ini_item_handler(void* object, std::string_view group, std::string_view item,
                     std::string_view value);

// Program-wide data by shared key. It starts empty, lives until the program
// ends and is never cleared, so entries survive frame switches and restarts.
// Main thread only.
using SharedIniStore = std::map<std::string, IniData>;
SharedIniStore& shared_ini_store();

// The keys the game's INI object types bind.
namespace shared_ini_key {
inline constexpr const char* kGame = "Game";
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kLevel = "Level";
inline constexpr const char* kItems = "Items";
inline constexpr const char* kReactions = "Reactions";
inline constexpr const char* kContainers = "Containers";
inline constexpr const char* kAbilities = "Abilities";
inline constexpr const char* kPowerConditions = "Power Conditions";
inline constexpr const char* kPowers = "Powers";
}  // namespace shared_ini_key
