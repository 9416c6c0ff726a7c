/*
 * Decodes two server messages and turns them into fireworks on the map or changes to the own role.
 * For code 177 the first byte chooses between camera bursts, a text firework and the camera's own
 * show; text fireworks share the scene's slot table. For code 178 the handler updates the role's
 * values, items or money and writes the outcome to the message log as a note.
 */
#include "features/events/fireworks_begging.h"

#include <string>

#include "core/client_context.h"
#include "base/payload_reader.h"
#include "base/random.h"
#include "engine/tables/item_table.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_firework_link.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {
namespace {

void FireworkNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// `bursts` bursts around map point (x, y), then the text firework of `size` in the first
// free slot; nothing when ten burn already.
void LaunchTextFirework(int32_t x, int32_t y, int32_t bursts, const ByteString& text, int32_t style, int32_t size) {
    if (!SceneCtrl()) return;
    TextFireworkTable& table = SceneCtrl()->TextFireworks;
    const int32_t slot = table.FreeSlot();
    if (slot == 0) return;
    // The bursts start before the text is created, so when creation fails they still burn, while
    // the slot stays free for the next call.
    SceneFireworks().LaunchFireworks(x, y, bursts, 0);
    if (!SceneFireworks().CreateTextFirework(slot, x, y, text, style, size)) return;
    table.Used[static_cast<std::size_t>(slot)] = true;
    table.TextLength[static_cast<std::size_t>(slot)] = static_cast<int32_t>(text.size());
    table.Active = true;
}

void HandleFireworks(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    int32_t x = 0, y = 0;
    uint8_t kind = 0, size = 0;
    // Subs 1, 2 and 5 open with a ten-byte head. Sub 3 has none, and reading one there would eat
    // into its text.
    if (sub == 1 || sub == 2 || sub == 5) {
        x = r.Int32();
        y = r.Int32();
        kind = r.Byte();
        size = r.Byte();
    }
    Tqo_MapCtrl* camera = MapCtrl();
    if (camera) camera->ShowStyle = 0;
    switch (sub) {
        case 1:
            if (!camera) return;
            camera->ShowCounter = 1000;
            camera->FireworksActive = 1;
            // Map coordinates become view coordinates: x 500 with CameraLeft 300 launches at 200.
            camera->LaunchFireworks(x - camera->CameraLeft, y - camera->CameraTop, kind, size);
            return;
        case 2: LaunchTextFirework(x, y, 8, r.Rest(), kind, 1); return;
        case 3: {
            const ByteString text = r.Rest();
            const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
            if (!own) return;
            LaunchTextFirework(own->X, own->Y, TextFireworkBursts(text.size()), text, 5, 2);
            return;
        }
        case 4:
        case 5:
        case 6:
            if (!camera) return;
            camera->ShowCounter = 0;
            // Sub 5 takes its style from the size byte, sub 6 draws one at random, and sub 4 uses
            // 0.
            camera->ShowStyle = sub == 5 ? size : sub == 6 ? static_cast<uint8_t>(Random().Next(3) + 1) : 0;
            camera->FireworksActive = 1;
            return;
        default: return;
    }
}

void HandleBegging(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    Tqo_Role* role = OwnRole();
    // Sub 5 carries no values. For the others both are read even without a role, so that the
    // reader stands at the fields that follow.
    if (sub != 5) {
        const uint16_t vigour = r.UInt16();
        const uint16_t spirit = r.UInt16();
        if (role) {
            role->Jing = vigour;
            role->Shen = spirit;
        }
    }
    switch (sub) {
        case 1: {
            ByteString text = "乞讨成功，共获得：";
            bool first = true;
            // An item takes 2 + 2 + 1 = 5 bytes, so 10 bytes left give two items. The test comes
            // last: a success record must hold at least one.
            do {
                const uint16_t item = r.UInt16();
                const int16_t variant = r.Int16();
                const uint8_t itemByte = r.Byte();
                if (role) role->AddItem(item, variant, itemByte, 0);
                if (!first) text += "_";
                text += ByteString(ItemRecordOfId(item).Name.Str());
                first = false;
            } while (r.Remaining() >= 5);
            FireworkNote(text);
            return;
        }
        case 2: FireworkNote("乞讨失败"); return;
        case 3: {
            const uint16_t amount = r.UInt16();
            const uint32_t money = r.UInt32();
            // The money is the new balance and replaces the old one; the amount gained appears
            // just in the note.
            if (role) role->SetAttribute(60, money);
            FireworkNote("化缘成功，获得银两：" + std::to_string(amount));
            return;
        }
        case 4: FireworkNote("化缘失败"); return;
        case 5: FireworkNote("刚刚才化缘过"); return;
        default: return;
    }
}

}  // namespace

// Steps by bytes, not characters: 31 gives 8 bursts, 32 gives 16, 95 gives 24, and 96 or more
// gives 32.
int32_t TextFireworkBursts(std::size_t length) {
    if (length < 32) return 8;
    if (length < 64) return 16;
    if (length < 96) return 24;
    return 32;
}

void RegisterFireworksBeggingHandlers(MessageRegistry& m) {
    m.Register(177, "Tqo_StageCtrl.OnFireworks", HandleFireworks, RecordShape{1});
    m.Register(178, "Tqo_StageCtrl.OnBegging", HandleBegging, RecordShape{1});
}

}  // namespace qc
