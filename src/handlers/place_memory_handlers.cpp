#include "handlers/place_memory_handlers.h"

#include <cstdint>

#include "base/errors.h"
#include "base/payload_reader.h"
#include "core/client_context.h"
#include "net/msg_registry.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "windows/item_shared_lists.h"
#include "world/item_place_rules.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr int32_t kTeleportQuestionTag = 2;
constexpr uint8_t kMovementArtMenuKind = 8;

void PlaceNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// 185/31: the result of remembering the place the own avatar stands on.
void HandlePlaceMemoryResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t result = r.Byte();
    if (result == 1) PlaceNote(c, "已成功记忆这个地点");
    if (result == 2) PlaceNote(c, "无法记忆这个地点");
}

// The own character's answer to the place questions (tag 2: go to the remembered place;
// a cancel clears the pending slot).
void AnswerTeleportQuestion(bool ok, int32_t) {
    if (OwnRole() != nullptr) OnRememberPlaceAnswer(*OwnRole(), ok, kTeleportQuestionTag);
}

// 185/32: map id, x, y (not used): asks whether to teleport to the remembered place.
void HandleTeleportMemoryOffer(ClientContext& c, PayloadReader& r) {
    r.Byte();
    if (r.Remaining() <= 5) return;
    const uint16_t map = r.UInt16();
    if (map == 0) return PlaceNote(c, "无记忆任何点");
    const ByteString place = Tqo_SceneCtrl::GetPlaceName(map);
    const ByteString question = place.empty() ? ByteString("确定要传送到上一个记忆点吗？") : "确定要传送到〈" + place + "〉";
    c.Questions().AskOkCancel(kTeleportQuestionTag, question, AnswerTeleportQuestion);
}

// Starts the display of `kind` (the message's kind mapped to the figure's); false when
// none starts.
bool StartArtShow(Tqo_Man& man, uint8_t kind) {
    const uint8_t show = TeleportKindOfMessage(kind);
    if (show > 3) return false;
    SetMartialArtShow(man, true, show);
    // A show whose pictures are missing ends at once.
    return man.ArtShowKind != 0;
}

// 185/33: a character id and a display kind, exactly 5 bytes.
void HandleCharacterArtShow(ClientContext& c, PayloadReader& r) {
    r.Byte();
    if (r.Remaining() != 5) return;
    const uint32_t id = r.UInt32();
    if ((id & 0x80000000u) != 0) throw RangeError("character id with its top bit set");
    const uint8_t kind = r.Byte();
    if (ManManager() == nullptr) return;
    Tqo_Man* man = ManManager()->Find(static_cast<int32_t>(id));
    if (man == nullptr) return;
    const bool running = man->ArtShowKind != 0;
    const bool started = !running && StartArtShow(*man, kind);
    // The own avatar's display holds window input until it ends; without a display
    // nothing would end the modal state, so none is set.
    if ((running || started) && static_cast<int32_t>(id) == c.OwnCharacter().OwnId() && MenuHandler() != nullptr)
        MenuHandler()->SetModal(true, nullptr);
}

// 185/48: the movement-art menu, built from the rest of the payload.
void HandleMovementArtMenu(ClientContext&, PayloadReader& r) {
    r.Byte();
    ListBuilder().BuildListPopup(kMovementArtMenuKind, r.Rest());
}

}  // namespace

void RegisterPlaceMemoryHandlers(MessageRegistry& m) {
    m.Register(185, 31, 31, "Tqo_StageCtrl.PlaceMemoryResult", HandlePlaceMemoryResult, RecordShape{2});
    m.Register(185, 32, 32, "Tqo_StageCtrl.TeleportMemoryOffer", HandleTeleportMemoryOffer);
    m.Register(185, 33, 33, "Tqo_StageCtrl.CharacterArtShow", HandleCharacterArtShow);
    m.Register(185, 48, 48, "Tqo_StageCtrl.MovementArtMenu", HandleMovementArtMenu);
}

}  // namespace qc
