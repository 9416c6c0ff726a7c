#include "features/transport/transport_handlers.h"

#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "features/transport/mav_cartmanager.h"
#include "features/transport/mav_npctalk.h"
#include "features/transport/mav_orgfightday.h"
#include "net/msg_registry.h"
#include "windows/mav_drillwugon.h"

namespace qc {
namespace {

// 185, sub-codes 0..11: the cart manager takes the payload from the sub-code byte on.
void HandleCartMessage(ClientContext&, PayloadReader& r) {
    if (!CartManager()) throw PlainError("no cart manager");
    CartManager()->HandleMessage(r);
}

// 181/9: the siege times, as the leader's talk or as the view.
void HandleSiegeDaysView(ClientContext&, PayloadReader& r) {
    r.Byte();
    const ByteString rest = r.Rest();
    // The first officer gets the talk (none while a talk is open), everyone else the view.
    if (Headquarters().OwnRank == 1) {
        if (!NpcTalk()) OpenNpcTalk(1, rest, 0);
    } else if (!ViewOrgFightDay()) {
        OpenSiegeTimesView(rest);
    }
}

// 181/10: the headquarters guard's siege choices.
void HandleHeadquartersNpcTalk(ClientContext&, PayloadReader& r) {
    r.Byte();
    OpenNpcTalk(2, r.Rest(), 0);
}

// 188/61: a roadside encounter: the first byte plus 5 is the talk kind (6..16), the
// second the outcome the talk shows after the choice. Nothing while the martial-art
// practice window exists (shown or hidden behind another window); a talk already open
// takes the new outcome instead of a second talk being made.
void HandleRoadsideEncounter(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t kind = r.Byte() + 5;
    const uint8_t outcome = r.Byte();
    if (Mav_DrillWugon() != nullptr) return;
    if (TMav_NpcTalk* talk = NpcTalk()) {
        talk->SetupTalk(ByteString(), outcome);
        return;
    }
    // Other kinds are not encounters: their talks read texts and speakers this message
    // does not carry.
    if (kind < 6 || kind > 16) {
        LogWarning("roadside encounter of talk kind " + std::to_string(kind) + " dropped");
        return;
    }
    OpenNpcTalk(static_cast<uint8_t>(kind), ByteString(), outcome);
}

// 169/46: a story scene of the hero tournament: an offset byte, then the stage byte
// 1..10; the talk kind is the stage's base plus the offset. Not while a talk is open.
void HandleStoryScene(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint8_t offset = r.Byte();
    const uint8_t stage = r.Byte();
    if (NpcTalk()) return;
    const int32_t kind = StorySceneKind(offset, stage);
    if (kind == 0) {
        LogWarning("story scene of stage " + std::to_string(stage) + ", offset " + std::to_string(offset) +
                   " dropped");
        return;
    }
    OpenNpcTalk(static_cast<uint8_t>(kind), ByteString(), 0);
}

// 181/11: the booking window.
void HandleSiegeDaySetter(ClientContext&, PayloadReader& r) {
    r.Byte();
    OpenSiegeBooking(r.Rest());
}

// 181/12: slot byte, result byte.
void HandleSiegeBookingResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t slot = r.Byte();
    // Slots 6-10 name slots 1-5 again; no other slot exists.
    if (slot < 1 || slot > 10) throw RangeError("siege slot " + std::to_string(slot));
    const uint8_t result = r.Byte();
    c.MessageLog().AddNote(SiegeSlotText(slot) + "  " + (result == 1 ? "预定成功" : "不能预定"), 0);
}

}  // namespace

void RegisterTransportHandlers(MessageRegistry& m) {
    // What each cart sub-code reads before it acts, the sub-code byte counted (none: what
    // there is).
    struct Row {
        uint8_t first, last;
        RecordShape shape;
    };
    static constexpr Row kCartRows[] = {
        {0, 1, {}}, {2, 4, RecordShape{4}}, {5, 5, RecordShape{3}}, {6, 6, RecordShape{4}},
        {7, 7, RecordShape{3}}, {8, 10, {}}, {11, 11, RecordShape{2}},
    };
    for (const Row& row : kCartRows)
        m.Register(185, row.first, row.last, "TMav_CartManager.HandleMessage", HandleCartMessage, row.shape);
    m.Register(181, 9, 9, "Tqo_StageCtrl.SiegeDaysView", HandleSiegeDaysView);
    m.Register(181, 10, 10, "Tqo_StageCtrl.HeadquartersNpcTalk", HandleHeadquartersNpcTalk);
    m.Register(181, 11, 11, "Tqo_StageCtrl.SiegeDaySetter", HandleSiegeDaySetter);
    m.Register(181, 12, 12, "Tqo_StageCtrl.SiegeBookingResult", HandleSiegeBookingResult, RecordShape{3});
    m.Register(188, 61, 61, "LandAndServiceMessage.RoadsideEncounter", HandleRoadsideEncounter, RecordShape{3});
    m.Register(169, 46, 46, "ContestMessage.StoryScene", HandleStoryScene, RecordShape{3});
}

}  // namespace qc
