// Generates the game's placeholder pictures into its working folder:
// "World/Sprites.dat" (2,440 PNG streams end to end), its image table
// "World/Sprites.table", "Data/Blank Item.png", and for the demo and
// tutorial worlds their credits page "Credits.png" and their item icons.
//   make_pictures <game dir> <source dir>
// The output depends only on this program and the installed libraries and
// fonts: every run writes the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "item_icons.h"
#include "picture_set.h"

namespace {

bool write_file(const std::filesystem::path& path, const void* data, size_t size) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        if (!out) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_pictures <game dir> [source dir]\n");
        return 2;
    }
    const std::filesystem::path game_dir = argv[1];
    const picture_set::Output out = picture_set::build();
    bool ok =
        write_file(game_dir / "World" / "Sprites.dat", out.archive.data(), out.archive.size()) &&
        write_file(game_dir / "World" / "Sprites.table", out.table.data(), out.table.size()) &&
        write_file(game_dir / "Data" / "Blank Item.png", out.blank_item.data(),
                   out.blank_item.size());
    for (const char* world : picture_words::kCreditsWorlds) {
        const std::vector<uint8_t> page =
            png_encode::encode(picture_words::credits_page(world), png_encode::Form::Palette);
        ok = write_file(game_dir / "Worlds" / world / "Credits.png", page.data(), page.size()) &&
             ok;
    }
    for (const item_icons::Look& look : item_icons::kLooks) {
        const std::vector<uint8_t> icon = item_icons::icon_stream(look);
        ok = write_file(game_dir / item_icons::icon_path(look), icon.data(), icon.size()) && ok;
    }
    return ok ? 0 : 1;
}
