// The image table: the 2,440 program-wide pictures of the sprite archive,
// named by their index, and the start-up preloads of the frames that show them.
//
// The records exist from the first use of the table to the end of the process
// and never move, so object types keep pointers to them. Their rows (archive
// offset, hot spot, action point) come from a text file beside the archive,
// read at the first preload, so another picture set with its table can be
// dropped in: the table of "World/Sprites.dat" is "World/Sprites.table", one
// row "offset hot_x hot_y action_x action_y" per picture in stream order, with
// blank lines and lines starting with "#" ignored. A missing or short table is
// reported with one line; a row that cannot be read is reported with its line
// number (the first few; then one line counts the rest) and skipped, so only
// its own picture goes without. Pictures without a row draw nothing.
//
// With the rows read, the archive is checked without decoding a picture: it
// must open as a regular file, hold every row's offset, and have a PNG
// signature at each. A picture set that fails any of this, or whose table
// could not give every picture a row, is damaged: the game would show blank
// screens and lose the ground under the Alchemist, so the start-up frame sends
// the player to the error screen instead. The check stays that cheap; a
// stream whose data is damaged behind an intact signature is found as the
// frame that shows it first decodes it, and makes the set damaged too.
// Depends on graphics/image.h.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "graphics/image.h"

constexpr int kImageTableSize = 2440;

// Entry index of the image table; null outside 0..2439.
Image* get_table_image(int index);

// The table file that belongs to an archive path: its extension replaced by
// ".table" ("World/Sprites.dat" gives "World/Sprites.table").
std::string get_image_table_path(const std::string& archive_path);

// Reads the rows from the table beside the current sprite archive and checks
// the archive against them, once per process; later calls do nothing. The
// start-up frame and the first preload call it. Each cause of damage prints
// one line.
void load_image_table();

// Whether load_image_table found the picture set damaged, or a preload a
// picture of it that did not decode (see above).
bool is_picture_set_damaged();

// The fixed preload list of a frame ("Logotypes", "Game Title", "Main Menu",
// "Gameplay"), in load order; empty for any other frame.
std::span<const int> get_preload_list(const std::string& frame_name);

// A frame's start-up preload: on the first call for a frame that has a list,
// loads every picture of it from the archive; later calls, and frames without
// a list, do nothing. A picture that fails to load stays empty and the preload
// goes on with the next one. False when a picture of the list did not decode:
// the set is then damaged, and the first such picture of the process is
// named in one line.
bool preload_frame_images(const std::string& frame_name);

// Makes the textures of the frame's preloaded pictures that have pixels and
// no texture yet, so the frame's first draws find them made. Needs the GL
// context. Returns the bytes of texture storage it added (4 per pixel).
std::size_t upload_frame_textures(const std::string& frame_name);

// Whether the frame's preload has run in this process.
bool is_frame_preloaded(const std::string& frame_name);

// Tests and benchmarks only: frees every table picture, forgets the rows and
// the preload flags, and resets the sprite archive (reset_sprite_archive).
void reset_image_table();
