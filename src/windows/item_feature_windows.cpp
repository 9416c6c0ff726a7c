/*
 * Carries out the use of items that stand for a feature, by opening a window, asking a question or
 * sending a request. UseFeatureWindowItem picks GuardianSpirit, FeedingPrompt, TeleportPrompt or
 * the long chain in Window by item id; true ends the use, false hands it back to the caller.
 * Prompts finish later: FeedCountAnswer reads the item that FeedingPrompt stored in the command
 * panel before asking. IsFeatureWindowItem repeats the ids of these branches, so a new branch
 * needs its id there as well. The ship items ask the link in ShipCrewSlot.
 */
#include "windows/item_feature_windows.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/stage_weapon_records.h"
#include "engine/tables/item_table.h"
#include "net/out_code_152.h"
#include "net/out_message.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_controlform.h"
#include "windows/growth_window_links.h"
#include "windows/guardian_window_links.h"
#include "windows/qo_itemform.h"
#include "windows/list_places.h"
#include "windows/qo_textinputform.h"
#include "world/item_place_rules.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/own_points.h"
#include "world/qo_role.h"
#include "scene/scene_npc_services.h"

namespace qc {
namespace {

struct FwRange {
    int32_t lo, hi;
};

// Both ends of a range count, so a single id is written with equal ends, as in {48041, 48041}.
bool FwIn(uint16_t id, std::initializer_list<FwRange> ranges) {
    for (const FwRange& r : ranges)
        if (id >= r.lo && id <= r.hi) return true;
    return false;
}

void FwNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void FwHide() {
    // Without the menu handler or the inventory window there is nothing to hide, so callers need
    // no check of their own.
    if (MenuHandler() != nullptr && ItemForm() != nullptr) MenuHandler()->HideLater(ItemForm());
}

// The first argument is the bag and the second the entry index in it; the item id is not passed.
void FwUse(const IdFamilyUse& u) { Context().OwnCharacter().UseItemAt(3, u.index, 0); }

bool FwInBattle() { return Context().Battle().InBattle(); }

void FwQueue(OutMessage& m) {
    m.Queue(Required(MsgSender()));
}

// ItemImageRequest (49/140) and RefineRequest2 (49/175, 2): no fields.
void SendItemImageRequest() {
    OutMessage m(49, 140);
    FwQueue(m);
}
void SendRefineRequest2() {
    OutMessage m(49, 175);
    m.Byte(2);
    FwQueue(m);
}

// The guardian spirits: 37162 brings one (two at most), 37186-37191 open the guardian
// window for the record of their kind.
bool GuardianSpirit(const IdFamilyUse& u) {
    const auto& foster = Context().WeaponRecords().Foster;
    if (u.id == 37162) {
        // Kind 0 marks a free record, so the use is refused when both are taken. With one free,
        // the item is used and the image request follows.
        if (foster[0].Kind != 0 && foster[1].Kind != 0) {
            FwNote("守护神数量已达上限");
        } else {
            FwUse(u);
            SendItemImageRequest();
        }
        FwHide();
        return true;
    }
    // The comma operator shows the note and then yields true, so a refusal ends the use in one
    // statement; the same form recurs below.
    if (FwInBattle()) return FwNote("战斗中不能使用此物品"), true;
    for (int record = 0; record < 2; ++record) {
        // Ids map onto kinds by subtraction: 37186 - 37185 = 1 up to 37191 - 37185 = 6. If neither
        // record has that kind, the loop runs out and false leaves the use to the caller.
        if (foster[static_cast<size_t>(record)].Kind != u.id - 37185) continue;
        if (foster[static_cast<size_t>(record)].EndTime == 0) {
            // GuardianSlot counts from 1, so record 0 becomes slot 1; it is set before the window
            // opens. A record with a nonzero EndTime gets a note instead.
            Context().WeaponRecords().GuardianSlot = static_cast<uint8_t>(record + 1);
            GuardianWindowSlot().Get().OpenGuardianWindow();
        } else {
            FwNote("守护神寄祀中...");
        }
        FwHide();
        return true;
    }
    return false;
}

bool FeedingPrompt(const IdFamilyUse& u) {
    // Feeding waits for the event that sets the bar's second value.
    if (ControlForm() == nullptr || ControlForm()->Counters.BarValues[1] == 0 || FwInBattle()) return true;
    // Must come before the prompt: FeedCountAnswer is given the numbers but not the item, which it
    // reads from the command panel.
    CommandPanel().RememberItem(u.id, u.word, u.itemByte);
    // The count is taken once and copied into the answer, so the entered number is checked against
    // what was carried when the prompt opened. Without a role it is 0, and then no number passes.
    const int32_t carried = OwnRole() != nullptr ? OwnRole()->CountItemVariant(u.id, u.word, u.itemByte) : 0;
    Required(TextInputForm());
    const ByteString name(ItemRecordOfId(u.id).Name.Str());
    TextInputForm()->PromptNumber(FeedingCaption(name, carried), 0, [carried](bool answered, int32_t number) {
        FeedCountAnswer(answered, number, carried);
    });
    return true;
}

bool TeleportPrompt(const IdFamilyUse& u) {
    // The scroll used in a battle on map 1624 is not asked where it may teleport from.
    const bool anywhere = u.id == 58117 && Context().Scene().CurrentMapId() == 1624 && FwInBattle();
    // Short-circuiting skips CanTeleportFromHere for the scroll in that battle; in the other cases
    // a refusal ends the use here, before any prompt.
    if (!anywhere && !CanTeleportFromHere()) return true;
    // One shared prompt at a time: while another is open this one is not asked.
    Context().TextPrompt().Prompt(5, "请选择欲到达之地点", [id = u.id](bool ok, const ByteString& name) {
        // The role is looked up when the answer arrives, since it may be gone by then. The item id
        // was copied into the lambda because u is a reference whose object need not outlive the
        // call.
        if (OwnRole() == nullptr) return;
        if (id == 48022) OnDestinationChosen2(*OwnRole(), ok, name);
        else OnDestinationChosen(*OwnRole(), ok, name);
    });
    CommandPanel().RememberedItemByte = u.itemByte;
    CommandPanel().PendingItemId = u.id;
    FwHide();
    return false;  // the use goes on by the item's kind
}

// Tests run from top to bottom and the first matching id decides. Where busy is tested, a nonzero
// u.state ends the use silently before a window opens. An id that matches nothing returns false.
bool Window(const IdFamilyUse& u) {
    const uint16_t id = u.id;
    const bool busy = u.state != 0;
    if (id == 37368) return NpcWindows().Open("games", "TLix_LogoutStudy", {"FillArts", {}, {}, {}}), FwHide(), true;
    if (FwIn(id, {{37309, 37313}})) {
        const bool large = ItemForm() != nullptr && ItemForm()->CarriesItem62803;
        NpcWindows().Open("skills", "TLix_NormalForm", {"OpenPill", {large ? 1 : 0}, {}, {}});
        SendRefineRequest2();
        FwHide();
        return true;
    }
    if (FwIn(id, {{40304, 40306}, {58509, 58512}})) {
        if (busy) return true;
        FwHide();
        NpcWindows().Open("pets", "Tzv_GiveFlowerForm", {"Open", {id}, {}, {}});
        return true;
    }
    if (FwIn(id, {{40497, 40499}})) {
        if (busy) return true;
        FwHide();
        NpcWindows().Open("pets", "Tzv_AirLightForm", {"Open", {id}, {}, {}});
        return true;
    }
    if (id == 40759) {
        // Tested before busy, so this note appears even while u.state is nonzero.
        if (OwnRole() != nullptr && OwnRole()->CountItem(40785) >= 1) return FwNote("请先卸下盟主令牌"), true;
        if (busy) return true;
        FwHide();
        const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
        const int32_t face = own != nullptr ? own->GetBaseFigure() : 0, figure = own != nullptr ? own->GetFigure() : 0;
        NpcWindows().Open("pets", "Tzv_FaceOffForm", {"ShowPicker", {face, figure, 1}, {}, {}});
        return true;
    }
    if (id == 48012 || id == 48015) {
        if (OutgoingWorldView().MoneyLocked()) return FwNote("钱装上锁，请开通手机锁"), true;
        const int32_t map = Context().OwnCharacter().MapId();
        if (map == 1744 || map == 1755) return FwNote("特殊场景不能使用此物品"), true;
        if (FwInBattle()) return true;
        // The bank's windows use the marked item once per operation; the menu itself uses
        // nothing.
        NpcWindows().Open("economy", "TVy_BankHandle", {"MarkPortable", {u.index}, {}, {}});
        // The entry index, not the item id, has just been marked for the bank. FwUse is not called
        // here, unlike for 58518 and 58519 below, which are used at once.
        NpcWindows().Open("skills", "Tzil_VIBank", {"Show", {}, {}, {}});
        FwHide();
        return true;
    }
    if (id == 58518 || id == 58519) {
        if (FwInBattle()) return FwNote("战斗中不能使用此物品"), true;
        NpcWindows().Open("skills", id == 58518 ? "Tzil_VIBodyGuard" : "Tzil_VIExpress", {"Show", {}, {}, {}});
        FwUse(u);
        FwHide();
        return true;
    }
    if (id == 58256) return NpcWindows().Open("skills", "Tzil_ExplainForm", {"Open", {}, {}, {}}), FwHide(), true;
    if (id == 58257 || id == 37148) {
        // The b stall needs some commerce; the k stall opens without a test.
        if (id == 58257 && OwnPoints().CommerceLevel < 1) return FwNote("商道等级不足"), true;
        NpcWindows().Open("economy", id == 58257 ? "TB_StallInOutItemForm" : "TK_StallInOutItemForm",
                          {"Open", {}, {}, {}});
        FwHide();
        return false;  // then the kind path
    }
    if (id == 37125 || id == 58423) {
        if (FwInBattle()) return FwNote("战斗中不能使用"), true;
        // A card already open: the use ends without a word and the card stays in the bag.
        if (!GrowthWindowSlot().Get().OpenGreetingCard()) return true;
        FwUse(u);
        FwHide();
        return true;
    }
    if (FwIn(id, {{48030, 48032}, {48041, 48041}, {58536, 58538}})) {
        // In a battle the box stays shut, yet the inventory is hidden and the use ends without a
        // note.
        if (!FwInBattle()) GrowthWindowSlot().Get().OpenRepairBox(id, u.itemByte);
        FwHide();
        return true;
    }
    if (id == 58204) {
        if (FwInBattle()) return FwNote("战斗中不能使用"), true;
        // If the talk window already exists, it is not opened again and ServiceByte keeps its
        // earlier value.
        if (!NpcWindows().Exists("TMav_NpcTalk")) {
            NpcWindows().Open("transport", "TMav_NpcTalk", {"Open", {5}, {}, {}});
            CommandPanel().ServiceByte = u.itemByte;
        }
        FwHide();
        return true;
    }
    if (id == 58006 || id == 58116 || id == 58136) {
        // The three reward-exchange lists.
        const int32_t mode = id == 58006 ? 5 : id == 58116 ? 6 : 7;
        NpcWindows().Open("sects", "TMav_Bonus", {"Open", {mode}, {}, {}});
        FwHide();
        return true;
    }
    if (id == 58100) {
        // The fixed treasure map: map 9806 at (8736, 2304). An open treasure window keeps
        // the item it remembered.
        if (!NpcWindows().Exists("TMav_Treasure")) {
            // Despite the field's name, the entry index is stored here, not the item id.
            CommandPanel().RememberedItemId = static_cast<uint16_t>(u.index);
            // The length 6 is given explicitly because the literal holds a zero byte, at which a
            // plain C string would end.
            NpcWindows().Open("sects", "TMav_Treasure", {"Open", {1}, ByteString("\x4E\x26\x20\x22\x00\x09", 6), {}});
        }
        FwHide();
        return true;
    }
    if (FwIn(id, {{58012, 58016}}) || id == 48018) {
        CommandPanel().RememberedItemByte = u.itemByte;
        // The lead costumes show the other sex's leads to a character of sex value 1.
        const bool sexOne = OwnRole() != nullptr && OwnRole()->Gender == 1;
        // Ids 58012 to 58016 become codes 1 to 5, as in 58016 - 58011 = 5. 48018 takes 200 for sex
        // value 1 and 100 otherwise, also when there is no role.
        const int32_t code = id == 48018 ? (sexOne ? 200 : 100) : id - 58011;
        NpcWindows().Open("pets", "Tzil_CutBBInfoForm", {"ShowKind", {code, 0}, {}, {}});
        FwHide();
        return true;
    }
    if (id == 48035) {
        const int32_t f = Context().OwnCharacter().Hud().baseFigure;
        // The same two figure ranges decide FamMerchant in the item switches. Both ends count, so
        // 18 and 138 pass and 19 does not.
        if (!((f >= 11 && f <= 18) || (f >= 138 && f <= 145))) return FwNote("使用条件不符"), false;
        // The question is answered after the window is closed again, so the item stays
        // in the bags here; the server takes it when it converts.
        NpcWindows().Open("sea", "TClrLearnPt", {"Open", {}, {}, {}});
        NpcWindows().Open("sea", "TClrLearnPt", {"Close", {}, {}, {}});
        FwHide();
        return true;
    }
    if (id == 45030) {
        if (FwInBattle()) return false;
        // Refused for a low poison skill: the use ends there, the inventory stays.
        if (GrowthWindowSlot().Get().UseGhostPetItem()) FwHide();
        return true;
    }
    if (id == 48013 || id == 48014) {
        if (FwInBattle()) return true;
        // The conditional chooses one of two send functions and calls it. Without a sender nothing
        // goes out, but the inventory is still hidden and the use ends.
        if (Tqo_MsgSender* s = MsgSender()) (id == 48013 ? SendItemUse48013 : SendItemUse48014)(*s);
        FwHide();
        return true;
    }
    if (id == 48009) {
        if (!ShipCrewSlot().Get().CaptainsBoardedShip()) {
            FwNote("在船上是船长才能使用");
        } else if (Tqo_MsgSender* s = MsgSender()) {
            // The request carries five bytes: two for the id, two for the word and one for the
            // item byte.
            ByteWriter w;
            w.UInt16(u.id);
            w.UInt16(static_cast<uint16_t>(u.word));
            w.Byte(u.itemByte);
            SendMiscRequest(*s, 10, w.Take());
        }
        FwHide();
        return true;
    }
    if (id == 58212) {
        ShipCrewLink& crew = ShipCrewSlot().Get();
        // A ship's id is its captain's, so comparing it with the own id tests for the captain. The
        // tests form one chain: the first that fails gives its note, and the item is used when
        // none does.
        if (crew.BoardedShip() != Context().OwnCharacter().OwnId()) FwNote("你不是船长，无法使用");
        else if (FwInBattle()) FwNote("战斗中不能使用");
        else if (crew.GhostShipControlled()) FwNote("幽灵船不能修复");
        else Context().OwnCharacter().UseItemAt(3, u.index, 0);
        FwHide();
        return true;
    }
    if (id == 58464) {
        FwHide();
        // A game an item starts ends without a result.
        CommandPanel().ItemGameFlag = 1;
        Context().Scene().StartSmallGame(50, {});
        return true;
    }
    return false;
}

}  // namespace

ByteString FeedingCaption(const ByteString& itemName, int32_t carried) {
    // Carried 12 gives 1..12 and carried 300 gives 1..250, the same upper bounds that
    // FeedCountAnswer enforces.
    return "请输入『" + itemName + "』的喂养数量" + " 1.." + std::to_string(std::min(carried, 250));
}

void FeedCountAnswer(bool answered, int32_t number, int32_t carried) {
    if (!answered) return;
    // With 12 carried, 0 and 13 are refused and 1 to 12 go on. After a refusal nothing is sent and
    // the question is not repeated here.
    if (number > carried || number > 250 || number < 1) return FwNote("请输入正确数字");
    OutMessage m(155, 64);
    m.Word(CommandPanel().RememberedItemId).Word(number);
    FwQueue(m);
}

bool IsFeatureWindowItem(uint16_t id) {
    return FwIn(id, {{37162, 37162}, {37186, 37191}, {37368, 37368}, {37309, 37313}, {40304, 40306},
                     {58509, 58512}, {40497, 40499}, {40759, 40759}, {48012, 48012}, {48015, 48015},
                     {58518, 58519}, {58256, 58257}, {37148, 37148}, {37125, 37125}, {58423, 58423},
                     {48030, 48032}, {48041, 48041}, {58536, 58538}, {58204, 58204}, {58006, 58006},
                     {58116, 58116}, {58136, 58136}, {58100, 58100}, {58012, 58016}, {48018, 48018},
                     {48035, 48035}, {45030, 45030}, {48022, 48022}, {58117, 58117}, {48009, 48009},
                     {58212, 58212}, {58464, 58464}, {48013, 48014}, {40788, 40797}});
}

bool UseFeatureWindowItem(const IdFamilyUse& u) {
    if (u.id == 37162 || FwIn(u.id, {{37186, 37191}})) return GuardianSpirit(u);
    if (FwIn(u.id, {{40788, 40797}})) return FeedingPrompt(u);
    if (u.id == 48022 || u.id == 58117) return TeleportPrompt(u);
    return Window(u);
}

LinksSlot<GuardianWindowLinks>& GuardianWindowSlot() {
    // A function-local static is made on the first call, so callers share one slot and need no
    // set-up order.
    static LinksSlot<GuardianWindowLinks> slot;
    return slot;
}

bool ShipCrewLink::CaptainsBoardedShip() {
    // With this default, 48009 is refused with its note until another link is installed.
    return false;
}

LinksSlot<ShipCrewLink>& ShipCrewSlot() {
    struct WindowsShipCrewInstances {
        LinksSlot<ShipCrewLink> Slot;
    };
    return Instance<WindowsShipCrewInstances>().Slot;
}

}  // namespace qc
