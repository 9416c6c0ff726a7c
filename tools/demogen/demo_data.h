// The demo data set: a small installation written from nothing that the client starts
// with. The layout is the game's own: the program folder "maina/" beside the shared data
// folder "share/" (the client finds its data from its own folder).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tables/item_table.h"
#include "support/archive_writer.h"

namespace qc::demo {

// Writes the data under `out`/share and the program-folder files under `out`/maina.
// False (with a reason in `error`) when a file cannot be written.
bool WriteDemoData(const std::filesystem::path& out, std::string& error);

// Draws the captions of the account windows' fields and buttons ("账号", "密码", "登录"
// ...) into their pictures with the font found under `out`/share (run after the bitmap
// font generator) and writes "pic\menu.mrg" again. False (with a reason) when the font
// cannot be loaded or the archive cannot be written.
bool DrawCaptions(const std::filesystem::path& out, std::string& error);
// The menu pictures DrawCaptions draws captions into, by name.
std::vector<std::string> CaptionedPictureNames();

// The flat-colour pictures of the game stage's windows (control bar, character sheet, NPC
// dialogue box, chat pop-up) under their plain and "s" keys, and the portraits.
std::vector<test::ArchiveEntry> GameWindowPictures();

// The economy's goods (every transfer class, with prices and weights) and the pictures of
// its windows (demo_economy.cpp).
void AppendEconomyItems(std::vector<ItemRd>& items);
void AppendEconomyPictures(std::vector<test::ArchiveEntry>& menu);

// The entries of "pic\menu.mrg" (the tests damage one of them).
std::vector<test::ArchiveEntry> MenuArchiveEntries();

}  // namespace qc::demo
