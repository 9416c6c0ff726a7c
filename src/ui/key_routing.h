// The key part of the menu handler's routers (Tqo_MenuHandler::KeyDown, KeyUp and
// KeyPress, in key_routing.cpp; see mouse_routing.h for the routing world), the
// game-master function replay and the screenshot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/bytestring.h"
#include "platform/surface.h"
#include "ui/menu_handler.h"

namespace qc {

// Shift-state bits of key events.
inline constexpr uint32_t kShiftBit = 1, kAltBit = 2, kCtrlBit = 4;

// The main window's battle inspection switch: F9 of a game master whose id is one of the
// inspection ids (keys.ini "battle_inspection_ids", none by default) flips it; the battle's
// developer trace is written only while it is on.
uint8_t& BattleInspectionFlag();
bool IsBattleInspectionId(int32_t id);

// The replay of the last game-master function (Alt+Z): the GmCommand message text (code
// 115 first) for the stored function, and the function's name for the note. No message
// (an empty text) for codes 10, 17 and 19, which act without one, for codes 12 and 13
// outside own ids 90-100, and for unknown codes; `known` tells whether the code has a name.
struct GmReplay {
    ByteString Message;
    ByteString Name;
    bool Known = false;
};
GmReplay BuildGmReplay(const Tqo_MenuHandler::LastGmFunctionRec& f, int32_t ownCharacterId);

// The screenshot: the 800 x 600 front surface as a 24-bit picture with the date and time
// at (0, 0) and the server text at (0, 16) in blue, its lowest colour bits marked with
// the client's pattern, saved as "bmp" + n + ".bmp" in `folder` for the first n from
// 10,001 whose file does not exist. With a referee folder name the picture goes into that
// folder under `folder` (made when missing) as name + "_" + n + ".bmp". Nothing is written
// when every number up to 99,999 is taken or the folder cannot be written; the file
// written otherwise.
std::optional<std::filesystem::path> TakeScreenshot(const platform::Surface& front, const std::filesystem::path& folder,
                                                   const ByteString& dateText, const ByteString& serverText,
                                                   const ByteString& refereeFolder = {});
// The referee's folder name: month + "-" + day + "-" + the server label + "-" + the
// battle's number. The label comes from a file beside the program, so characters that
// would lead the name out of the game folder (path separators, ":", a name of dots) are
// replaced by "_".
ByteString RefereeFolderName(int32_t month, int32_t day, const ByteString& serverLabel, int32_t battleNumber);
// Whether an id is one of the referee ids (keys.ini "referee_ids", none by default).
bool IsRefereeId(int32_t id);
// The 24-bit bottom-up BMP of a 16-bit surface (RGB565), with the marking pattern applied.
ByteString SurfaceToMarkedBmp(const platform::Surface& surface);
// Whether a BMP made by SurfaceToMarkedBmp still carries the marking pattern.
bool BmpCarriesMark(std::string_view bmp);

// Where screenshots go: the game folder, set by the main window (empty: none are taken),
// and the front surface they are taken of.
std::filesystem::path& ScreenshotFolder();
extern const platform::Surface* ScreenshotSource;

}  // namespace qc
