/*
 * Decides where each key event of the menu handler goes, replays the last game-master function and
 * saves marked screenshots. KeyDown is an ordered ladder: a step that returns has consumed the
 * key, so moving a step changes which feature wins. KeyPress delivers typed characters to the
 * control that holds the focus, which KeyDown may have moved just before. A screenshot goes from
 * InputWorld::Screenshot to TakeScreenshot, which draws two text lines on a copy and has
 * SurfaceToMarkedBmp encode it; BmpCarriesMark recomputes the same pattern to test a picture.
 * ScreenshotSource and ScreenshotFolder must both be set before InputWorld::Screenshot does
 * anything.
 */
#include "ui/key_routing.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "engine/texts/game_texts.h"
#include "base/single_state.h"
#include "engine/util/keys.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/vk.h"
#include "ui/input_layers.h"
#include "ui/mouse_routing.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "ui/qo_element.h"
#include "ui/routing_hooks.h"
#include "ui/growth_key_links.h"
#include "ui/text_input.h"

namespace qc {

// While this is null, InputWorld::Screenshot returns without a trace. The pointer is only
// borrowed, so the surface must outlive every screenshot taken of it.
const platform::Surface* ScreenshotSource = nullptr;
// The single instances of this unit, owned by the state store of the context in use.
struct UiKeyRoutingInstances {
    std::filesystem::path ScreenshotFolder;
};

std::filesystem::path& ScreenshotFolder() { return Instance<UiKeyRoutingInstances>().ScreenshotFolder; }

namespace {

using Stage = RoutingHooks::Stage;

// Missing hooks read as Stage::None, so the routers stay idle instead of following a null pointer.
Stage CurrentStage() { return InputHooks() != nullptr ? InputHooks()->CurrentStage() : Stage::None; }

// The routers run only while a stage controller exists and is not closing.
bool RoutingLive() {
    const Stage s = CurrentStage();
    return s != Stage::None && s != Stage::Closing;
}

// Appends the lowest byte first, so 1000 becomes E8 03 00 00. The cast to unsigned comes before
// the shifts, which gives a negative value its two's complement bytes: -1 becomes FF FF FF FF.
void PutLE32(ByteString& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
// Keeps only the low 16 bits: 3 becomes 03 00, and 65537 becomes 01 00.
void PutLE16(ByteString& out, int32_t v) {
    const auto u = static_cast<uint16_t>(v);
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
}

// Takes one of two ways: a function with message text is queued again, and one without is redone
// locally if it can be. The note is written only on a path that does something, so a replay that
// comes to nothing stays silent.
void ReplayLastGmFunction(const Tqo_MenuHandler& h) {
    const int32_t own = RoutingWorld()->OwnCharacterId();
    const GmReplay r = BuildGmReplay(h.LastGmFunction, own);
    if (!r.Known) return;
    if (r.Message.empty()) {
        // Watching a battle (17) and the display switches (19) send no command text; the
        // command window does them again. The rest without a message (12 and 13 for other
        // ids) do nothing.
        const uint8_t code = h.LastGmFunction.Code;
        if (code != 17 && code != 19) return;
        RoutingWorld()->Note("使用了GM 特异功能 " + r.Name, 2);
        if (code == 17) GrowthKeySlot().Get().ReplayGmWatch(h.LastGmFunction.Number1);
        else GrowthKeySlot().Get().ReplayGmDisplaySwitches();
        return;
    }
    RoutingWorld()->QueueMessage(r.Message);
    RoutingWorld()->Note("使用了GM 特异功能 " + r.Name, 2);
}

// With a four-digit year the padded fields give 19 characters, and snprintf bounds the write to
// the buffer in any case.
ByteString NowText() {
    const platform::LocalDateTime t = platform::CurrentClock().LocalNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// True when the keys.ini list under `key` (ids separated by commas, spaces allowed)
// names `id`; an entry that is not a number of at most nine digits names nobody.
bool KeysIdListHolds(const char* key, int32_t id) {
    // KeyDown passes 0 for a player who is no game master, so 0 is refused before the list is
    // read, even if the list should contain it.
    if (id == 0 || !Keys().Has(key)) return false;
    std::stringstream in(Keys().Text(key));
    std::string item;
    // The length test comes before stoi and keeps its argument to nine characters, spaces
    // included, so the largest value is 999999999 and fits an int. stoi skips leading spaces, so
    // "12, 345" names 12 and 345.
    while (std::getline(in, item, ','))
        if (item.find_first_not_of(" 0123456789") == std::string::npos && item.find_first_of("0123456789") != std::string::npos &&
            item.size() < 10 && std::stoi(item) == id)
            return true;
    return false;
}

}  // namespace

// Without a link no server is named, and nobody referees.
ByteString InputWorld::ScreenshotServerText() { return {}; }
// Returning false leaves the caller's number untouched, and Screenshot then goes on with an empty
// referee folder.
bool InputWorld::RefereeBattle(int32_t&) { return false; }
ByteString InputWorld::ScreenshotServerLabel() { return {}; }

// A referee's screenshots of a tournament battle go into the battle's own folder; a
// missing "server.ini" ends the referee's screenshot before anything is written.
void InputWorld::Screenshot() {
    // Both conditions are checked before the clock or the server label is asked for, so an unset
    // source or folder costs nothing.
    if (ScreenshotSource == nullptr || ScreenshotFolder().empty()) return;
    int32_t battleNumber = 0;
    ByteString refereeFolder;
    if (RefereeBattle(battleNumber)) {
        ByteString label;
        try {
            // The label is fetched inside the try because only a ReadError means giving up
            // quietly; any other exception passes on to the caller.
            label = ScreenshotServerLabel();
        } catch (const ReadError&) {
            LogWarning("referee screenshot not taken: no server.ini");
            return;
        }
        const platform::LocalDateTime t = platform::CurrentClock().LocalNow();
        refereeFolder = RefereeFolderName(t.month, t.day, label, battleNumber);
    }
    // An empty refereeFolder makes TakeScreenshot save straight into ScreenshotFolder under its
    // "bmp" names. The returned path is not used here.
    TakeScreenshot(*ScreenshotSource, ScreenshotFolder(), NowText(), ScreenshotServerText(), refereeFolder);
}

// Month 5, day 3, label "a:b" and battle 12 give "5-3-a_b-12". Month and day are not padded. An
// empty label stays empty and leaves two hyphens side by side: "5-3--12".
ByteString RefereeFolderName(int32_t month, int32_t day, const ByteString& serverLabel, int32_t battleNumber) {
    ByteString label = serverLabel;
    // The walk goes by characters, not bytes: a byte from 0x80 up takes the next byte with it. A
    // high byte at the very end has no partner and falls through to the test below, which leaves
    // it alone.
    for (size_t i = 0; i < label.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(label[i]);
        // The second byte of a double-byte character may be a "\": it stays.
        if (c >= 0x80 && i + 1 < label.size()) {
            ++i;
            continue;
        }
        if (c == '/' || c == '\\' || c == ':' || c < 0x20) label[i] = '_';
    }
    // A label of nothing but dots becomes as many underscores, so ".." turns into "__". This runs
    // after the loop, which does not touch dots.
    if (label.find_first_not_of('.') == ByteString::npos && !label.empty()) label.assign(label.size(), '_');
    return std::to_string(month) + "-" + std::to_string(day) + "-" + label + "-" + std::to_string(battleNumber);
}

bool IsRefereeId(int32_t id) { return KeysIdListHolds("referee_ids", id); }

// Each message is the byte 115, the target as four bytes, the command byte and then the command's
// own parameters. Code 5 with Number1 1000 and Number2 3 gives 115, E8 03 00 00, 5, 03 00, 1.
// Known may be true while Message is empty, so callers have to test both.
GmReplay BuildGmReplay(const Tqo_MenuHandler::LastGmFunctionRec& f, int32_t own) {
    GmReplay r;
    const uint8_t code = f.Code;
    // The range check guards the table read below: code 1 takes entry 0 of GmCommandNames and code
    // 21 takes entry 20.
    if (code == 0 || code > 21) return r;
    r.Known = true;
    r.Name = ByteString(GmCommandNames[code - 1]);
    ByteString& m = r.Message;
    // Every message starts with this head, and the command byte has to follow directly after it.
    auto head = [&m](int32_t target) {
        m.push_back(static_cast<char>(115));
        PutLE32(m, target);
    };
    switch (code) {
        // These commands need nothing beyond the target, so the message ends after six bytes.
        case 1: case 2: case 3: case 4: case 6: case 7: case 11: case 15: case 20:
            head(f.Number1);
            m.push_back(static_cast<char>(code));
            break;
        case 5:
        case 10:  // the jail command, as the game-master window sends it: the days as a word, 1
            head(f.Number1);
            m.push_back(static_cast<char>(code));
            PutLE16(m, f.Number2);
            m.push_back(1);
            break;
        // The text is appended without a length or a terminator and runs to the end of the
        // message, so nothing can follow it.
        case 8:
            head(f.Number1);
            m.push_back(8);
            m += f.Text;
            break;
        // The target is fixed here; the stored Number1 plays no part.
        case 9:
            head(8);
            m.push_back(9);
            break;
        case 12:
            // Outside 90 to 100 the message stays empty although Known is already true, which
            // makes ReplayLastGmFunction return without sending or noting anything.
            if (own < 90 || own > 100) break;
            head(f.Number1);
            m.push_back(12);
            PutLE16(m, f.Number2);
            m.push_back(static_cast<char>(f.Extra));
            break;
        case 13:
            if (own < 90 || own > 100) break;
            head(f.Number1);
            m.push_back(13);
            m += f.Text;
            break;
        case 14:
            head(0);
            m.push_back(14);
            m += f.Text;
            break;
        case 16:
            head(15);
            m.push_back(16);
            break;
        // The command byte differs from the stored code here: 18 sends 17, and 21 below sends 20,
        // the same bytes as stored code 20 with the same target. Only the name tells those last
        // two apart.
        case 18:
            head(f.Number1);
            m.push_back(17);
            break;
        case 21:
            head(f.Number1);
            m.push_back(20);
            break;
        default:  // 17, 19: no message text
            break;
    }
    return r;
}

// ---- routers ------------------------------------------------------------------------------

void Tqo_MenuHandler::KeyDown(uint16_t& key, uint32_t shift) {
    if (!RoutingLive()) return;
    Tqo_MenuHandler& h = *this;
    // During the intro any key, modifiers included, leaves it and has no other effect.
    if (CurrentStage() == Stage::Intro) {
        InputHooks()->LeaveIntro();
        return;
    }
    // Any key closes a map that a key opened, and does nothing else.
    if (h.MapByKey) {
        // The flag is cleared even when there is no map object to hide; otherwise every later key
        // would be swallowed here.
        h.MapByKey = false;
        if (Tqo_GrBasic* map = RoutingWorld()->WorldMap()) h.HideLater(map);
        return;
    }
    if (h.MazeMapByKey) {
        h.MazeMapByKey = false;
        if (Tqo_GrBasic* map = RoutingWorld()->MazeMap()) h.HideLater(map);
        return;
    }
    const bool alt = (shift & kAltBit) != 0;
    const bool ctrl = (shift & kCtrlBit) != 0;
    if (alt && key == platform::VK_F1 + 3) InputHooks()->RequestClose();  // Alt+F4: the close request; routing goes on
    if (alt && key == 'P' && InputLayers().Any(&InputLayer::HasScene)) {
        RoutingWorld()->Screenshot();
        return;
    }
    if (alt && key == 'T' && RoutingWorld()->IsGameMaster() && InputLayers().Any(&InputLayer::HasScene)) {
        GrowthKeySlot().Get().RepeatGmJump();
        return;
    }
    // The game masters' Alt+Z (ids 90 to 400) and F9 (ids 70 to 400); for other ids the
    // keys go on like any other.
    const int32_t own = RoutingWorld()->IsGameMaster() ? RoutingWorld()->OwnCharacterId() : 0;
    // own is 0 for a player who is no game master, which fails this range, the next one and the
    // inspection list alike.
    if (alt && key == 'Z' && own >= 90 && own <= 400) {
        ReplayLastGmFunction(h);
        return;
    }
    if (key == platform::VK_F1 + 8 && own >= 70 && own <= 400) {
        GrowthKeySlot().Get().OpenGmWindow();
        return;
    }
    // The branch above returns for ids 70 to 400, so F9 gets here only for other ids. The
    // exclusive-or flips the lowest bit and leaves the rest.
    if (key == platform::VK_F1 + 8 && IsBattleInspectionId(own)) BattleInspectionFlag() ^= 1;  // routing goes on
    // Returning here means that this press of Ctrl is not reported to the layers through CtrlHeld
    // further down.
    if (key == platform::VK_CONTROL && GameCursor() != nullptr && GameCursor()->CursorNumber == 10) {
        GameCursor()->SetCursor(2);  // the key-up turns it back
        return;
    }
    // Hot keys are offered before the modal test and so work while a modal window is open; the
    // scene's own keys on the next line do not.
    if (InputLayers().Take(&InputLayer::HotKey, key, shift)) return;
    if (!h.ModalFlag && InputLayers().Take(&InputLayer::SceneKeyDown, key, shift)) return;
    if (h.ModalFlag) {
        Tqo_Cursor* const cursor = GameCursor();
        // While the cursor is in action mode with a kind other than 3, typing goes to the chat
        // editor even though that editor need not belong to the modal window. Without a chat
        // editor the ordinary modal rule below applies.
        if (cursor != nullptr && cursor->ActionMode && cursor->CursorKind != 3) {
            if (Tqo_GrBasic* chat = RoutingWorld()->ChatEditor()) {
                if (h.Focused != chat) h.SetFocus(chat);
                chat->KeyDown(key, shift);
                return;
            }
        }
        // A focus that lies outside the modal window gets nothing, so the controls behind the
        // window cannot react. The key is used up either way.
        if (h.Focused != nullptr && h.ModalWindow != nullptr && h.ModalWindow->Contains(h.Focused))
            h.Focused->KeyDown(key, shift);
        return;
    }
    // During a battle the battle screen takes the key before a focused editor does, so
    // that the hot keys work while the chat line holds the focus; the editor still gets it.
    const bool battle = InputLayers().Any(&InputLayer::InBattle);
    // The result is ignored on purpose of the order described above: a key that the battle took
    // still goes on to the editor.
    if (battle) InputLayers().Take(&InputLayer::GameKeyDown, key, shift);
    if (key == platform::VK_CONTROL && InputLayers().Any(&InputLayer::HasScene)) InputLayers().Take(&InputLayer::CtrlHeld, true);
    // The key window sees the key even without the focus. If it does hold the focus, the return
    // keeps the editor step below from handing it the same key twice.
    if (Tqo_GrBasic* bar = InputLayers().KeyWindow(); bar != nullptr && bar->Visible) {
        bar->KeyDown(key, shift);
        if (h.Focused == bar) return;
    }
    // A focused editor or memo takes its editing keys (Enter, Backspace, Delete, the
    // arrows) as it takes the typed characters.
    if (dynamic_cast<Tqo_Editor*>(h.Focused) != nullptr || dynamic_cast<Tqo_TextInput*>(h.Focused) != nullptr) {
        h.Focused->KeyDown(key, shift);
        return;
    }
    // Outside a battle the game gets the key only after the editors had their chance; the battle
    // test keeps it from being delivered a second time.
    if (!battle) InputLayers().Take(&InputLayer::GameKeyDown, key, shift);
    // Any other key focuses the chat line, so that the character typed next lands there;
    // the arrows (the map camera's) and Delete (the log's) are no such key.
    const bool arrowOrDelete = (key >= platform::VK_LEFT && key <= platform::VK_DOWN) || key == platform::VK_DELETE;
    if (!ctrl && !arrowOrDelete && RoutingWorld()->SceneMode() != 5) {
        if (Tqo_GrBasic* chat = RoutingWorld()->ChatEditor(); chat != nullptr && chat->Visible) h.SetFocus(chat);
    }
}

void Tqo_MenuHandler::KeyUp(uint16_t& key, uint32_t shift) {
    if (!RoutingLive()) return;
    Tqo_MenuHandler& h = *this;
    // The release of Ctrl is reported before any step that can return, so a modal window or a
    // scene that takes the key cannot leave the layers believing that Ctrl is still held.
    if (key == platform::VK_CONTROL && InputLayers().Any(&InputLayer::HasScene)) InputLayers().Take(&InputLayer::CtrlHeld, false);
    // Undoes the change from cursor 10 to 2 that KeyDown makes for Ctrl.
    if (key == platform::VK_CONTROL && GameCursor() != nullptr && GameCursor()->CursorNumber == 2) GameCursor()->SetCursor(10);
    if (InputLayers().Take(&InputLayer::SceneKeyUp, key, shift)) return;
    // The same containment rule as in KeyDown, but without the exception for the chat editor.
    if (h.ModalFlag) {
        if (h.Focused != nullptr && h.ModalWindow != nullptr && h.ModalWindow->Contains(h.Focused))
            h.Focused->KeyUp(key, shift);
        return;
    }
    // A release goes to the focused control and to the game layers both, unlike a press, which
    // stops at a focused editor.
    if (h.Focused != nullptr) h.Focused->KeyUp(key, shift);
    InputLayers().Take(&InputLayer::GameKeyUp, key, shift);
}

void Tqo_MenuHandler::KeyPress(uint8_t ch) {
    // Only a missing stage stops characters; unlike the other two routers, this one also delivers
    // them while the stage is closing. Characters are dropped when the focus is neither kind of
    // text control.
    if (CurrentStage() == Stage::None) return;
    if (auto* editor = dynamic_cast<Tqo_Editor*>(Focused))
        editor->InputChar(ch);
    else if (auto* memo = dynamic_cast<Tqo_TextInput*>(Focused))
        memo->InputChar(ch);
}

// ---- screenshots ----------------------------------------------------------------------------

ByteString SurfaceToMarkedBmp(const platform::Surface& s) {
    const int32_t w = s.Width(), hgt = s.Height();
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(hgt);
    ByteString out;
    auto u16 = [&out](uint32_t v) { PutLE16(out, static_cast<int32_t>(v)); };
    auto u32 = [&out](uint32_t v) { PutLE32(out, static_cast<int32_t>(v)); };
    out += "BM";
    u32(54 + imageSize);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<uint32_t>(w));
    // A positive height declares the rows as stored from the bottom up, which the loop below must
    // match.
    u32(static_cast<uint32_t>(hgt));
    u16(1);
    u16(24);
    u32(0);
    u32(imageSize);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int32_t row = hgt - 1; row >= 0; --row) {
        const size_t start = out.size();
        for (int32_t x = 0; x < w; ++x) {
            const uint16_t p = s.PixelAt(x, row);
            // The shifts widen the 565 channels and leave their low bits zero, so setting the mark
            // changes a channel by at most 1. White at (0, 0) becomes 249, 252, 249 and at (1, 0)
            // it becomes 248, 253, 248.
            uint8_t b = static_cast<uint8_t>((p & 0x1F) << 3);
            uint8_t g = static_cast<uint8_t>(((p >> 5) & 0x3F) << 2);
            uint8_t r = static_cast<uint8_t>(((p >> 11) & 0x1F) << 3);
            // The mark: the lowest bit of blue, green and red alternates 1, 0, 1 / 0, 1, 0
            // from pixel to pixel.
            const uint8_t m = static_cast<uint8_t>((x + row) & 1);
            b = static_cast<uint8_t>((b & 0xFE) | (m ^ 1));
            g = static_cast<uint8_t>((g & 0xFE) | m);
            r = static_cast<uint8_t>((r & 0xFE) | (m ^ 1));
            out.push_back(static_cast<char>(b));
            out.push_back(static_cast<char>(g));
            out.push_back(static_cast<char>(r));
        }
        while (out.size() - start < stride) out.push_back('\0');
    }
    return out;
}

bool BmpCarriesMark(std::string_view bmp) {
    // The length test makes the header reads at offsets 10, 18 and 22 stay inside the data.
    if (bmp.size() < 54 || bmp.substr(0, 2) != "BM") return false;
    auto u32 = [&bmp](size_t at) {
        // Each char goes through uint8_t first, because a negative char would otherwise spread its
        // sign over the higher bytes.
        return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at])) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 1])) << 8) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 2])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24);
    };
    const uint32_t w = u32(18), hgt = u32(22), offset = u32(10);
    // A negative height, as used by BMPs stored from the top down, reads here as a huge unsigned
    // number and is refused by the limit.
    if (w == 0 || hgt == 0 || w > 10000 || hgt > 10000) return false;
    const uint64_t stride = (uint64_t{w} * 3 + 3) & ~uint64_t{3};
    // The offset is tested first so that the subtraction cannot wrap, and the product is taken in
    // 64 bits.
    if (offset > bmp.size() || stride * hgt > bmp.size() - offset) return false;
    for (uint32_t rowFromBottom = 0; rowFromBottom < hgt; ++rowFromBottom) {
        // Turns the file's row order back into the picture's: with 600 rows, the first stored row
        // is row 599.
        const uint32_t row = hgt - 1 - rowFromBottom;
        for (uint32_t x = 0; x < w; ++x) {
            const size_t at = offset + rowFromBottom * stride + size_t{x} * 3;
            const uint8_t m = static_cast<uint8_t>((x + row) & 1);
            // A single wrong bit in one pixel is enough for false, so a picture that was edited or
            // recompressed with loss will hardly pass.
            if ((static_cast<uint8_t>(bmp[at]) & 1) != (m ^ 1) || (static_cast<uint8_t>(bmp[at + 1]) & 1) != m ||
                (static_cast<uint8_t>(bmp[at + 2]) & 1) != (m ^ 1))
                return false;
        }
    }
    return true;
}

std::optional<std::filesystem::path> TakeScreenshot(const platform::Surface& front, const std::filesystem::path& folder,
                                                   const ByteString& dateText, const ByteString& serverText,
                                                   const ByteString& refereeFolder) {
    std::filesystem::path dir = folder;
    if (!refereeFolder.empty()) {
        dir /= std::filesystem::path(refereeFolder);
        std::error_code made;
        // The error_code form reports failure without throwing, and a folder that already exists
        // counts as success.
        std::filesystem::create_directories(dir, made);
        if (made) {
            LogWarning("screenshot folder not made");
            return std::nullopt;
        }
    }
    std::optional<std::filesystem::path> target;
    // Takes the lowest free number, so the gap left by a deleted picture is filled again: with
    // 10001 and 10003 present the next one is 10002.
    for (int32_t n = 10001; n <= 99999; ++n) {
        const std::string file = refereeFolder.empty() ? "bmp" + std::to_string(n) + ".bmp"
                                                       : std::string(refereeFolder) + "_" + std::to_string(n) + ".bmp";
        const std::filesystem::path p = dir / file;
        if (!platform::FileExists(p)) {
            target = p;
            break;
        }
    }
    if (!target) return std::nullopt;
    // The text is drawn on a copy so that the visible front surface stays as it is.
    platform::Surface copy(front.Width(), front.Height());
    copy.Blit(0, 0, front, nullptr, false);
    {
        // The two lines go onto the copy through the framework's text drawing.
        struct Swap {
            platform::Surface* previous;
            // The destructor puts the former drawing surface back even if the text drawing throws.
            // Without it UiSurface would keep pointing at the local copy after this function has
            // returned.
            ~Swap() { UiSurface() = previous; }
        } swap{UiSurface()};
        UiSurface() = &copy;
        // 0x001F sets all five blue bits of a 565 pixel and nothing else.
        DrawSizedText(0, 0, 0, 0, 0x001F, 0, front.Width(), 16, dateText, true);
        DrawSizedText(0, 0, 16, 0, 0x001F, 0, front.Width(), 16, serverText, true);
    }
    // The marking happens while encoding, after the text is drawn, so the pixels of the two lines
    // carry the pattern too.
    if (!platform::WriteFileReplacing(*target, SurfaceToMarkedBmp(copy))) {
        LogWarning("screenshot not written");
        return std::nullopt;
    }
    // Comes after the successful write, so no side record is asked for a picture that was not
    // saved.
    GrowthKeySlot().Get().WriteSideRecord(*target, dateText);
    return target;
}

namespace {
struct BattleInspectionInstances {
    uint8_t Flag = 0;
};
}  // namespace

uint8_t& BattleInspectionFlag() { return Instance<BattleInspectionInstances>().Flag; }

bool IsBattleInspectionId(int32_t id) { return KeysIdListHolds("battle_inspection_ids", id); }

}  // namespace qc
