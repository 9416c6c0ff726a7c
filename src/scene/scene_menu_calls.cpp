// The scene's small callbacks for menus, prompts and world objects: the player-view
// request, the point prompt's answer and the text fireworks.
#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/random.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_firework_link.h"
#include "scene/scene_run_rules.h"
#include "ui/menu_handler.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/role_actions.h"

namespace qc {

namespace {
FireworkLink* installedFireworkLink = nullptr;
}  // namespace

// With no link installed, or after a null one is set, calls land on the plain base link, so
// callers need no null test.
FireworkLink& SceneFireworks() {
    static FireworkLink missing;
    return installedFireworkLink ? *installedFireworkLink : missing;
}

// The pointer is stored without ownership, so the link must outlive its use here.
void SetSceneFireworks(FireworkLink* link) { installedFireworkLink = link; }

// Splits the text at dashes into exactly count numbers from 0 to maximum. With count 2, "12-30"
// gives 12 and 30, "12" fails for want of a dash, and "1-2-3" fails because the last part takes
// the whole rest, "2-3". Earlier values may already be written on failure, so use them only after
// true.
bool ParseDashedNumbers(const ByteString& text, int32_t* values, int count, int32_t maximum) {
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        const std::size_t dash = last ? ByteString::npos : text.find('-', at);
        if (!last && dash == ByteString::npos) return false;
        const ByteString part = text.substr(at, last ? ByteString::npos : dash - at);
        // Nine digits reach at most 999999999, which fits an int32_t, so stoi cannot overflow.
        if (part.empty() || part.size() > 9) return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        values[i] = std::stoi(part);
        if (values[i] > maximum) return false;
        // After the last part dash is npos and this wraps to 0, which is not read again.
        at = dash + 1;
    }
    return true;
}

void Tqo_SceneCtrl::RequestPlayerView() {
    // The character whose figure lies under the mouse point.
    if (!MenuHandler()) return;
    if (const Tqo_Man* target = CharacterUnderPoint(MenuHandler()->MouseX, MenuHandler()->MouseY))
        RequestPlayerViewOf(target->Id);
}

// Refuses the own avatar and characters the manager does not hold; true means the request was
// queued, not answered.
bool Tqo_SceneCtrl::RequestPlayerViewOf(int32_t characterId) {
    if (!ManManager() || !MsgSender()) return false;
    if (characterId == ManManager()->OwnAvatarId || ManManager()->Find(characterId) == nullptr) return false;
    ByteWriter m;
    m.Byte(49);
    m.Byte(179);
    m.Byte(1);
    m.UInt32(static_cast<uint32_t>(characterId));
    MsgSender()->Queue(m.Take());
    return true;
}

// Ignored while a fight record exists. Both fields change only when the whole text parses: "12-30"
// stores scene number 12 and 30 seconds.
void Tqo_SceneCtrl::ParseMenuPoint(bool accepted, const ByteString& text) {
    if (!accepted || Context().Battle().FightRecord() != nullptr || !MenuHandler()) return;
    int32_t point[2] = {0, 0};
    if (!ParseDashedNumbers(text, point, 2, INT32_MAX)) return;
    MenuHandler()->GmSceneNumber = point[0];
    MenuHandler()->GmSeconds = point[1];
}

// Slots count from 1, which leaves 0 to mean a full table.
int32_t TextFireworkTable::FreeSlot() const {
    for (int32_t slot = 1; slot <= kSlots; ++slot)
        if (!Used[static_cast<std::size_t>(slot)]) return slot;
    return 0;
}

void TextFireworkTable::Release(int32_t slot) {
    if (slot < 1 || slot > kSlots) return;
    Used[static_cast<std::size_t>(slot)] = false;
    TextLength[static_cast<std::size_t>(slot)] = 0;
    // Other slots may still be in use, so Active is worked out again from all of them.
    bool any = false;
    for (int32_t s = 1; s <= kSlots; ++s) any = any || Used[static_cast<std::size_t>(s)];
    Active = any;
}

void AddLetterFirework(Tqo_SceneCtrl& scene, int32_t x, int32_t y, const ByteString& text) {
    TextFireworkTable& table = scene.TextFireworks;
    const int32_t slot = table.FreeSlot();
    if (slot == 0) return;
    // A full table has already returned, so no launch appears without a slot; the launch does
    // remain when the text below cannot be created.
    SceneFireworks().LaunchFireworks(x, y, 8, 0);
    const int32_t colour = Random().Next(6) + 1;
    // The slot is only taken by a firework that exists, so a missing one never fills the
    // table for good.
    if (!SceneFireworks().CreateTextFirework(slot, x, y, text, colour, 1)) return;
    table.Used[static_cast<std::size_t>(slot)] = true;
    table.TextLength[static_cast<std::size_t>(slot)] = static_cast<int32_t>(text.size());
    table.Active = true;
}

}  // namespace qc
