/*
 * Handles the type 188 messages 67 to 81: sect mergers, festival wish lights, the lottery period
 * and the jewel box. The two functions at the end register the handlers, which drop a leading byte
 * and then take their own fields in payload order. Results go to notes, message boxes, windows or
 * shared state. The merge vote flag and the wish-light handler live in one shared instance that
 * outlasts the single message, so the order of messages matters: wishes are ignored until a 77 has
 * created the handler.
 */
#include "features/sects/sect_merge_handlers.h"

#include <memory>
#include <string>

#include "base/errors.h"
#include "base/gbk_cut.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "core/prize_tables.h"
#include "engine/tables/item_table.h"
#include "features/sects/mav_guesslight.h"
#include "net/msg_registry.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "windows/qo_messageform.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

// A null WishLights means no wish lights are running; MergeVote is 1 from the opening of a vote
// until a merge is done.
struct FeaturesSectsFestivalInstances {
    std::unique_ptr<Tzil_WhishLightHandler> WishLights;
    uint8_t MergeVote = 0;
};

uint8_t& SectMergeVote() { return Instance<FeaturesSectsFestivalInstances>().MergeVote; }

Tzil_WhishLightHandler* WishLightHandler() { return Instance<FeaturesSectsFestivalInstances>().WishLights.get(); }
// Replaces a handler already held, with all its wishes, so pointers from WishLightHandler must not
// be kept across this call.
Tzil_WhishLightHandler& CreateWishLightHandler() {
    auto& held = Instance<FeaturesSectsFestivalInstances>().WishLights;
    held = std::make_unique<Tzil_WhishLightHandler>();
    return *held;
}
void FreeWishLightHandler() { Instance<FeaturesSectsFestivalInstances>().WishLights.reset(); }


namespace {

constexpr size_t kMergeOption = 87;

void MergeNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// The text is dropped when there is no message form.
void MergeMessageBox(const ByteString& text) {
    if (MessageForm() != nullptr) MessageForm()->ShowMessageBox(text);
}

// Null stands for a missing manager as well as an unknown sect, so callers need just one test. The
// wire id is unsigned, while the manager is searched with a signed 16-bit one.
const Tqo_Faction* MergeSect(uint16_t id) {
    return FactionManager() != nullptr ? FactionManager()->Find(static_cast<int16_t>(id)) : nullptr;
}

const Tqo_Player* MergePlayer(int32_t id) { return PlayerManager() != nullptr ? PlayerManager()->Find(id) : nullptr; }

// 67: the inviting leader's id. Asked only when the player accepts merge invitations.
void HandleSectMergeInvitation(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t inviter = r.Int32();
    // With the option off, or with an unknown inviter below, the invitation ends here without any
    // reply to the server.
    if (GameSet() == nullptr || GameSet()->Options[kMergeOption] == 0) return;
    const Tqo_Player* p = MergePlayer(inviter);
    if (p == nullptr) return;
    // The callback captures nothing, so it does not rely on the player record or the context when
    // the answer arrives. It sends 1 for OK and 2 otherwise, and looks the sender up anew.
    c.Questions().AskOkCancel(0, p->GetName() + "邀你合并门派", [](bool ok, int32_t) {
        if (MsgSender() != nullptr) SendFormRequest59(*MsgSender(), ok ? 1 : 2);
    });
}

// 68: the sect that agreed.
void HandleSectMergeAgreed(ClientContext&, PayloadReader& r) {
    r.Byte();
    const Tqo_Faction* sect = MergeSect(r.UInt16());
    if (sect != nullptr) MergeMessageBox(CutGbk(sect->Name + "同意并派", 28));
}

// 70: new and old sect. The old sect's members now belong to the new one; the old sect
// leaves the lists.
void HandleSectMergeDone(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint16_t newSect = r.UInt16();
    const uint16_t oldSect = r.UInt16();
    // Cleared before the tests below, so the vote ends even when there is no own role.
    SectMergeVote() = 0;
    Tqo_Role* role = OwnRole();
    if (role != nullptr) {
        // The id must change before the name is looked up. With old sect 12 and new sect 7, a role
        // in 12 moves to 7 and NameOf(7) then supplies the name; a role in another sect keeps its
        // id and just has its name set again.
        if (role->GetFactionId() == oldSect) role->SetFactionId(newSect);
        Tqo_Player* own = role->AvatarLink() != nullptr ? role->AvatarLink()->PlayerRecord() : nullptr;
        if (own != nullptr && FactionManager() != nullptr)
            own->SetFactionName(CutGbk(FactionManager()->NameOf(role->GetFactionId()), 8));
    }
    // The old sect leaves the list and every player record (an unknown id removes nothing).
    if (Tqo_FactionManager* sects = FactionManager()) sects->RemoveFaction(static_cast<int16_t>(oldSect));
}

void HandleSectMergeRefusedStore(ClientContext& c, PayloadReader& r) {
    r.Byte();
    MergeNote(c, "门派仓库的东西太多,无法被并");
}

// 72: the sect to merge into; the vote opens.
void HandleSectMergeVote(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint16_t target = r.UInt16();
    // Set before the sect is looked up, so the vote opens even when the target is unknown and no
    // message can be shown.
    SectMergeVote() = 1;
    const Tqo_Faction* sect = MergeSect(target);
    if (sect == nullptr) return;
    const uint16_t own = OwnRole() != nullptr ? OwnRole()->GetFactionId() : 0;
    // The manager needs no test here, because MergeSect could not have returned a sect without
    // one.
    const ByteString ownName = FactionManager()->NameOf(own);
    MergeMessageBox(ownName + "将并入" + sect->Name + " 请去投票吧");
}

void HandleSectMergeLeaderAgreed(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const Tqo_Faction* sect = MergeSect(r.UInt16());
    // An unknown sect leaves a gap in the note instead of suppressing it.
    MergeNote(c, "门主同意将" + (sect != nullptr ? sect->Name : ByteString()) + "并入");
}

// ---- wish lights, lottery period, jewel box -------------------------------------------

Tzil_WhishLightHandler::Light& WishLightAt(Tzil_WhishLightHandler& h, uint8_t light) {
    // Lights are numbered from 1 on the wire and from 0 in the array: light 1 is Lights[0]. Number
    // 0 has to be refused before the subtraction.
    if (light < 1 || light > Tzil_WhishLightHandler::kLights) throw RangeError("wish light number");
    return h.Lights[light - 1];
}

void LightWish(ClientContext& c, Tzil_WhishLightHandler& h, int32_t player, uint8_t light, const ByteString& wish) {
    // Fetched before anything is written, so a bad number throws with the handler unchanged.
    Tzil_WhishLightHandler::Light& l = WishLightAt(h, light);
    const Tqo_Player* p = MergePlayer(player);
    // The name is stored as text at this moment; a player who cannot be found is shown by the
    // fallback text, and a later arrival does not alter it.
    l.Owner = p != nullptr ? p->GetName() : ByteString("不在线上");
    l.Wish = wish;
    l.Lit = true;
    // OwnLight is only ever set here; it goes back when a new handler replaces this one.
    if (player == c.OwnCharacter().OwnId()) h.OwnLight = true;
}

// 74: player, light, the wish to the end.
void HandleWishLightLit(ClientContext& c, PayloadReader& r) {
    r.Byte();
    Tzil_WhishLightHandler* h = WishLightHandler();
    if (h == nullptr) return;
    // Reading into locals fixes the order of the fields; C++ does not fix the order in which
    // arguments of one call are evaluated.
    const int32_t player = r.Int32();
    const uint8_t light = r.Byte();
    LightWish(c, *h, player, light, r.Rest());
}

// 75: (player, light, wish with its length byte) to the end.
void HandleWishLightList(ClientContext& c, PayloadReader& r) {
    r.Byte();
    Tzil_WhishLightHandler* h = WishLightHandler();
    if (h == nullptr) return;
    // Entries take effect one by one: a repeated light overwrites the earlier wish, and a bad
    // number stops the list with the earlier entries kept.
    while (!r.AtEnd()) {
        const int32_t player = r.Int32();
        const uint8_t light = r.Byte();
        // Here the wish needs its length byte, since another entry may follow; message 74 can
        // simply take the rest.
        const ByteString wish = r.ShortString();
        LightWish(c, *h, player, light, wish);
    }
}

// 76: the light whose wish the player writes now.
void HandleWishWritePrompt(ClientContext&, PayloadReader& r) {
    r.Byte();
    Tzil_WhishLightHandler* h = WishLightHandler();
    if (h == nullptr) return;
    // Kept in the handler as well as passed to the window, so the number of the light being
    // written can be read later.
    h->Writing = r.Byte();
    NpcWindows().Open("life skills", "Tzil_EditWishMsg", {"Open", {h->Writing}, {}, {}});
}

// 77: 1 starts the wish lights, 2 ends the lantern riddles, anything else starts the wish
// lights afresh.
void HandleFestivalLightsState(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint8_t command = r.Byte();
    if (command == 1) {
        // A repeated 1 keeps the running handler and its wishes.
        if (WishLightHandler() == nullptr) CreateWishLightHandler();
    } else if (command == 2) {
        if (GuessLightHandler() != nullptr) ClearGuessLights();
    } else {
        // Freed first so that the old handler is gone before the new one is built; the assignment
        // in CreateWishLightHandler alone would construct the new one while the old still exists.
        // Wishes and OwnLight are lost with it.
        if (WishLightHandler() != nullptr) FreeWishLightHandler();
        CreateWishLightHandler();
    }
}

// 78: the number lottery's draw whose prizes name the special goods.
void HandleLotteryPeriod(ClientContext&, PayloadReader& r) {
    r.Byte();
    // Just stores the number through the returned reference; no window is told.
    SpecialLotteryDraw() = r.UInt16();
}

constexpr const char* kJewelBoxWindow = "Tzil_JewelBox";

// 79: (item, count) to the end; a box already open keeps what it shows.
void HandleJewelBoxContents(ClientContext&, PayloadReader& r) {
    r.Byte();
    if (NpcWindows().Exists(kJewelBoxWindow)) return;
    // The pairs are handed on unparsed, so the window has to split them itself.
    NpcWindows().Open("life skills", kJewelBoxWindow, {"Open", {}, r.Rest(), {}});
}

// Shared by put and take, which differ only in the opening words: a count of 3 gives the head,
// then "3颗", then the item's name.
void JewelBoxResult(ClientContext& c, PayloadReader& r, const char* head) {
    r.Byte();
    const uint16_t item = r.UInt16();
    const uint8_t count = r.Byte();
    // The count word of jewels is "颗" (the text came as "聋", a garbled character).
    MergeNote(c, head + std::to_string(count) + "颗" + ByteString(ItemRecordOfId(item).Name.Str()));
    // Close also travels through Open, so the Exists test keeps it from going to a box that is not
    // there. It matters for the next contents message, which is ignored while the window exists.
    if (NpcWindows().Exists(kJewelBoxWindow)) NpcWindows().Open("life skills", kJewelBoxWindow, {"Close", {}, {}, {}});
}

void HandleJewelBoxPut(ClientContext& c, PayloadReader& r) { JewelBoxResult(c, r, "已成功放置"); }
void HandleJewelBoxTake(ClientContext& c, PayloadReader& r) { JewelBoxResult(c, r, "已成功提领"); }

}  // namespace

// Each RecordShape equals the bytes its handler reads, the leading one included: 5 is 1 + 4 for
// the inviter's id, or 1 + 2 + 2 for two sect ids. Change both together.
void RegisterSectMergeHandlers(MessageRegistry& m) {
    m.Register(188, 67, 67, "LandAndServiceMessage.SectMergeInvitation", HandleSectMergeInvitation, RecordShape{5});
    m.Register(188, 68, 68, "LandAndServiceMessage.SectMergeAgreed", HandleSectMergeAgreed, RecordShape{3});
    m.Register(188, 70, 70, "LandAndServiceMessage.SectMergeDone", HandleSectMergeDone, RecordShape{5});
    m.Register(188, 71, 71, "LandAndServiceMessage.SectMergeRefusedStore", HandleSectMergeRefusedStore);
    m.Register(188, 72, 72, "LandAndServiceMessage.SectMergeVote", HandleSectMergeVote, RecordShape{3});
    m.Register(188, 73, 73, "LandAndServiceMessage.SectMergeLeaderAgreed", HandleSectMergeLeaderAgreed, RecordShape{3});
}

// Messages 74, 75 and 79 carry wishes or pairs of varying length and so have no RecordShape; 80
// and 81 have 4, from 1 + 2 for the item + 1 for the count.
void RegisterFestivalLightHandlers(MessageRegistry& m) {
    m.Register(188, 74, 74, "LandAndServiceMessage.WishLightLit", HandleWishLightLit);
    m.Register(188, 75, 75, "LandAndServiceMessage.WishLightList", HandleWishLightList);
    m.Register(188, 76, 76, "LandAndServiceMessage.WishWritePrompt", HandleWishWritePrompt);
    m.Register(188, 77, 77, "LandAndServiceMessage.FestivalLightsState", HandleFestivalLightsState, RecordShape{2});
    m.Register(188, 78, 78, "LandAndServiceMessage.LotteryPeriod", HandleLotteryPeriod, RecordShape{3});
    m.Register(188, 79, 79, "LandAndServiceMessage.JewelBoxContents", HandleJewelBoxContents);
    m.Register(188, 80, 80, "LandAndServiceMessage.JewelBoxPutResult", HandleJewelBoxPut, RecordShape{4});
    m.Register(188, 81, 81, "LandAndServiceMessage.JewelBoxTakeResult", HandleJewelBoxTake, RecordShape{4});
}

}  // namespace qc
