/*
 * Handles the player's choices in the shared list pop-up for pregnancy, nursery, child work,
 * battle help and the child's shopping. A choice arrives as a 1-based line number, is checked
 * against the own role, the child manager or the form's parallel lists, and then leaves as a
 * numbered child request or is turned down, often with a note in the message log. Choices that
 * need a confirmation or a number end in a second function, called from the prompt's callback. The
 * shopping list keeps its quantities only in the text of the lines, so writing and reading that
 * text must agree on the column widths.
 */
#include "windows/list_children.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_io.h"
#include "base/bytestring.h"
#include "base/errors.h"
#include "base/gbk_cut.h"
#include "core/stage_text.h"
#include "engine/tables/item_table.h"
#include "core/client_context.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/class_list_builder.h"
#include "windows/mav_form.h"
#include "windows/safe_box_link.h"
#include "windows/qo_passwordforms.h"
#include "windows/qo_textinputform.h"
#include "world/child_news_handlers.h"
#include "world/child_route_codes.h"
#include "world/child_routes.h"
#include "world/children.h"
#include "world/family_window_link.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {

namespace {

constexpr uint8_t kKidMotherSex = 2;

void KidListNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// With no message sender the request is dropped silently, so callers need no check of their own
// but also learn nothing of it.
void SendKidRequest(uint8_t sub, std::string_view payload = {}) {
    if (MsgSender() != nullptr) SendChildRequest(*MsgSender(), sub, payload);
}

void SendKidByte(uint8_t sub, uint8_t value) { SendKidRequest(sub, ByteString(1, static_cast<char>(value))); }

bool Pregnant() { return OwnPregnancy().Current != 0; }

// The checks that cancelling and the due-date query share: a pregnant woman.
bool CheckPregnantWoman() {
    // The comma expression logs the note and then yields false, so each refusal fits in one
    // return.
    if (OwnRole() == nullptr || OwnRole()->Gender != kKidMotherSex) return KidListNote("别闹了！"), false;
    if (!Pregnant()) return KidListNote("目前没有怀孕"), false;
    return true;
}

// Null means either that there is no child manager or that no child is along. A non-null result
// therefore also proves that ChildManager() can be dereferenced.
TMav_ChildMan* ChildWithMe() { return ChildManager() != nullptr ? ChildManager()->OwnChild : nullptr; }

// Delivery needs the husband as the first member of a group of at most two.
bool CheckDelivery() {
    if (!CheckPregnantWoman()) return false;
    // CheckPregnantWoman has already turned down a null role, so this dereference relies on that
    // call staying first.
    const Tqo_Role& role = *OwnRole();
    if (role.Money < kDeliveryFee) return KidListNote("生育教养费用不足"), false;
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    const Tqo_Group* group = own != nullptr ? own->Group.get() : nullptr;
    if (group == nullptr || group->MemberIds.empty()) return KidListNote("必须跟老公一起组队陪产"), false;
    // Sizes 1 and 2 pass. A group of three is refused even when the husband leads it.
    if (group->MemberIds.size() > 2) return KidListNote("太多人陪产"), false;
    // The spouse's id is attribute 67 of the own character.
    if (group->MemberIds.front() != role.Attr67) return KidListNote("必须跟老公一起组队陪产"), false;
    return true;
}

// One line of the work menu: the two cursor files go into slots 64 and 67, and kind ends up in the
// child manager's WorkSkill.
struct KidWorkChoice {
    const char* first;
    const char* second;
    uint8_t kind;
};

constexpr KidWorkChoice kWorkChoices[4] = {
    {"cursor\\Cur01_02.cur", "cursor\\Cur01_04.ani", 1},
    {"cursor\\Cur08_02.cur", "cursor\\Cur08_04.ani", 3},
    {"cursor\\Cur45_01.ani", "cursor\\Cur44_01.ani", 4},
    {"cursor\\Cur14_04.ani", "cursor\\Cur14_03.ani", 2},
};

void SetChildWorkCursor(const char* first, const char* second) {
    Tqo_Cursor* cursor = GameCursor();
    if (cursor == nullptr) return;
    cursor->LoadScreenCursor(64, first);
    cursor->LoadScreenCursor(67, second);
    cursor->SetCursor(64);
    // The lock is released only in the pick callback below; a pick that ended without it would
    // leave the work cursor locked.
    cursor->Locked = true;
    // The ground marks the work object under the mouse while the pick runs; the click
    // ends the pick and sets the child to work only where a work object was hit.
    TheWorkPlace().BeginChildPick();
    // The callback captures nothing and fetches the cursor, child manager and menu handler again,
    // because it runs later, at the click, when any of them may be gone.
    cursor->BeginPick([] {
        // Called before anything else so that the ground marking stops on a miss as well as on a
        // hit.
        const bool hit = TheWorkPlace().EndChildPick();
        // The click spends the pick either way: the work cursor lets go of its lock, so
        // that the action can end and later cursors show again.
        if (Tqo_Cursor* c = GameCursor()) {
            c->Locked = false;
            c->CancelAction();
        }
        if (!hit) return;
        if (ChildManager() != nullptr && MenuHandler() != nullptr)
            ChildManager()->StartWork(MenuHandler()->MouseX, MenuHandler()->MouseY);
    });
}

// The errand list's columns: the name in the first 20 characters, the quantity in the 10
// after them.
constexpr std::size_t kErrandNameWidth = 20;
constexpr std::size_t kErrandQuantityWidth = 10;

bool ErrandLineIn(const TMav_Form& f, int32_t line) {
    return line >= 1 && static_cast<std::size_t>(line) <= f.Lines.size() &&
           static_cast<std::size_t>(line) <= f.ValueList1.size();
}

// Needs a line between 1 and Lines.size(); it does not touch the ids. The result keeps its padding
// blanks, so it can go straight back into ErrandLine, while the prompt strips them.
ByteString ErrandName(const TMav_Form& f, int32_t line) {
    return f.Lines[static_cast<std::size_t>(line - 1)].substr(0, kErrandNameWidth);
}

// The quantity of a line, read back from its column (0 when the column holds no number).
int32_t ErrandQuantity(const TMav_Form& f, int32_t line) {
    const ByteString& text = f.Lines[static_cast<std::size_t>(line - 1)];
    // A text of 20 bytes or fewer has no quantity column and reads as 0; the size test also keeps
    // substr from starting beyond the end.
    const ByteString column = text.size() > kErrandNameWidth ? StripBlanks(text.substr(kErrandNameWidth)) : ByteString();
    int64_t n = 0;
    for (char ch : column) {
        // The limit is tested before the multiplication, so n can reach at most 10,000,009 and the
        // cast to int32_t below loses nothing. For the column "12", n goes 0, 1, 12.
        if (ch < '0' || ch > '9' || n > 1000000) return 0;
        n = n * 10 + (ch - '0');
    }
    return static_cast<int32_t>(n);
}

// Call only after ErrandLineIn has accepted the line, since it indexes ValueList1 unchecked. The
// stored value is narrowed to a 16-bit item id for the table lookup.
int32_t ErrandWeight(const TMav_Form& f, int32_t line) {
    return ItemRecordOfId(static_cast<uint16_t>(f.ValueList1[static_cast<std::size_t>(line - 1)])).Weight;
}

// How much the child can carry: more with a carrier bag (items 58413, then 58415, at
// their full byte 200); the same cap bounds the weight and the number of entries.
int32_t ErrandCap() {
    const TMav_ChildManager* children = ChildManager();
    if (children == nullptr) return 50;
    // The larger bag is tested first, so a child carrying both gets 300, not 200.
    if (children->CountCarriedItem(58413, 200) > 0) return 300;
    if (children->CountCarriedItem(58415, 200) > 0) return 200;
    return 50;
}

// Back to the list after the prompt: its highlight on, modal again.
void ResumeErrandList(TMav_Form& f) {
    f.HoverHighlight = true;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, &f);
}

}  // namespace

// For "Rice" and 12 the line is the name, 16 blanks, 8 blanks and "12": 30 bytes in all.
// ErrandName and ErrandQuantity split it again at byte 20, so a change of widths has to reach all
// three.
ByteString ErrandLine(const ByteString& name, int32_t quantity) {
    // A longer name is cut (on a character boundary) so that the quantity keeps its column.
    return PadListRight(CutGbk(name, kErrandNameWidth), kErrandNameWidth) +
           PadListLeft(std::to_string(quantity), kErrandQuantityWidth);
}

void AskPurchaseQuantity(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || !ErrandLineIn(*f, line)) return;
    // The highlight stays off while the number prompt is open; ResumeErrandList turns it on again
    // once the prompt is answered.
    f->HoverHighlight = false;
    Required(TextInputForm())
        .PromptNumber("请输入购买「" + StripBlanks(ErrandName(*f, line)) + "」物品的数量", 0,
                      [](bool ok, int32_t n) { SetPurchaseQuantity(ok, n); });
}

// The prompt passes back no line number, so the line is taken from the form's ChosenLine. While
// the form exists, every outcome, a cancel included, ends in ResumeErrandList; an early return
// would leave the list without its highlight and modal state.
void SetPurchaseQuantity(bool ok, int32_t quantity) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    const int32_t line = f->ChosenLine;
    if (ok && ErrandLineIn(*f, line)) {
        const int32_t cap = ErrandCap();
        // This early bound also keeps the sums below small. The cap itself is allowed: with a cap
        // of 50, 50 passes here and 51 does not.
        if (quantity < 0 || quantity > cap) {
            KidListNote("数量过多");
        } else {
            int64_t weight = 0, count = 0;
            for (int32_t other = 1; other <= static_cast<int32_t>(f->Lines.size()); ++other) {
                // The edited line is left out because its old quantity is about to be replaced;
                // counting it would charge the same goods twice.
                if (other == line || !ErrandLineIn(*f, other)) continue;
                const int32_t q = ErrandQuantity(*f, other);
                count += q;
                weight += int64_t{q} * ErrandWeight(*f, other);
            }
            // Both totals may equal the cap but not exceed it. With cap 50, 10 already carried,
            // other lines weighing 10 and an item of weight 8, a quantity of 3 gives 44 and fits,
            // while 4 gives 52 and is refused even if the count would fit.
            if (cap < weight + int64_t{quantity} * ErrandWeight(*f, line) + f->PurposeValue ||
                cap < count + f->PurposeValue2 + quantity)
                KidListNote("空间或负重不足");
            else
                f->Lines[static_cast<std::size_t>(line - 1)] = ErrandLine(ErrandName(*f, line), quantity);
        }
    }
    ResumeErrandList(*f);
}

// Collects the lines with a quantity above 0, sends them behind the route and closes the list.
// With nothing to buy no request goes out, but the list still closes.
void SendPurchaseList() {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    // The count goes out as one byte: past 255 lines to buy, the first 255 are sent.
    constexpr int32_t kMostSent = 255;
    // The entries get their own writer because their number precedes them in the message and is
    // known only after the loop. Two entries make 2 bytes of route, 1 byte of count and 8 bytes of
    // entries.
    ByteWriter entries;
    int32_t n = 0;
    for (int32_t line = 1; line <= static_cast<int32_t>(f->Lines.size()) && n < kMostSent; ++line) {
        if (!ErrandLineIn(*f, line)) break;
        const int32_t q = ErrandQuantity(*f, line);
        // Lines with quantity 0 are skipped before n grows, so they do not use up the 255 places.
        if (q == 0) continue;
        entries.UInt16(static_cast<uint16_t>(f->ValueList1[static_cast<std::size_t>(line - 1)]));
        entries.UInt16(static_cast<uint16_t>(q));
        ++n;
    }
    if (n > 0) {
        // The home map has to be set before the city is derived from it; 0 means it has not been
        // set yet.
        if (ChildHomeMap() == 0) TMav_ChildManager::SetRouteHomeMap();
        // Map 9804 uses the routes of city 7000; every other home map serves as its own city code.
        const uint16_t city = ChildHomeMap() == 9804 ? 7000 : ChildHomeMap();
        // A city without a route gives route 0 for every leg.
        std::array<uint16_t, 3> legs{};
        GetCityRouteCodes(city, legs);
        TMav_ChildManager* children = ChildManager();
        if (children != nullptr) {
            // All three legs are kept on the manager and the counter starts over at 0, while the
            // request and the child's current route use only the first leg.
            children->RouteCodes = legs;
            children->RouteCounter = 0;
        }
        ByteWriter w;
        w.UInt16(legs[0]);
        w.Byte(static_cast<uint8_t>(n));
        SendKidRequest(14, w.Take() + entries.Take());
        if (children != nullptr && children->OwnChild != nullptr)
            children->OwnChild->Route = ChildRoute() != nullptr ? ChildRoute()->GetRoute(legs[0]) : RouteRecord{};
    }
    f->ClosePopup();
}

// Needs no ids, so it walks Lines alone and also resets lines that ErrandLineIn would refuse. The
// pop-up stays open.
void ClearPurchaseQuantities() {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    for (int32_t line = 1; line <= static_cast<int32_t>(f->Lines.size()); ++line)
        f->Lines[static_cast<std::size_t>(line - 1)] = ErrandLine(ErrandName(*f, line), 0);
}

void ChooseMidwifeService(int32_t line) {
    ClientContext& c = Context();
    switch (line) {
        case 1:
            if (CheckDelivery()) SendKidRequest(1);
            return;
        case 2:
            BuildClassListPopup(255, 116, {});
            return;
        case 3:
            if (CheckPregnantWoman())
                c.Questions().AskOkCancel(0, "确定取消怀孕状态？", [](bool ok, int32_t) { ConfirmCancelPregnancy(ok); });
            return;
        case 4:
            if (CheckPregnantWoman()) SendKidRequest(3);
            return;
        case 5: {
            const TMav_ChildMan* child = ChildWithMe();
            if (child == nullptr) return KidListNote("小孩必须带在身边");
            // Having the child along is not enough: the manager's Keeper must be the own
            // character.
            if (ChildManager()->Keeper != c.OwnCharacter().OwnId()) return KidListNote("你不是监护人");
            c.Questions().AskOkCancel(0, "把小孩送给系统会扣小孩父母的名声、金钱和善恶值，确定不要小孩了吗？",
                                      [](bool ok, int32_t) { ConfirmGiveChildAway(ok); });
            return;
        }
        default:
            return;
    }
}

void ConfirmCancelPregnancy(bool ok) {
    if (ok) SendKidRequest(2);
}

void ConfirmGiveChildAway(bool ok) {
    // Agreeing sends no request from here; it opens a further window, told by the 7 what it is
    // for.
    if (ok) OpenDeleteRoleWindow(7);
}

void ChooseNurseryAction(int32_t line) {
    if (line == 1 || line == 2) {
        if (line == 2 && ChildWithMe() != nullptr) return KidListNote("一次只能带一个");
        if (Mav_Form() != nullptr) Mav_Form()->PurposeValue = line;
        SendKidRequest(6);
    } else if (line == 3) {
        if (ChildWithMe() == nullptr) return KidListNote("小孩必须带在身边");
        SendKidRequest(24);
    }
}

void FetchChild(int32_t line) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || line < 1) return;
    const auto at = static_cast<std::size_t>(line - 1);
    // The three lists run in parallel, and a line missing from one of them is ignored.
    if (at >= f->Lines.size() || at >= f->TextList.size() || at >= f->ValueList1.size()) return;
    if (f->TextList[at] == "1") {
        Context().MessageLog().AddNote(f->Lines[at] + "已被接回", 0);
        return;
    }
    ByteWriter w;
    w.UInt16(static_cast<uint16_t>(f->ValueList1[at]));
    SendKidRequest(7, w.Take());
}

void ChooseGuardian(int32_t line) {
    if (line >= 1 && line <= 3) SendKidByte(4, static_cast<uint8_t>(line));
}

void ChooseResourceDestination(int32_t line) {
    if (line < 1 || line > 3) return;
    if (line == 3 && !SafeBoxLink().HasSafeBox()) return Context().MessageLog().AddNote("你没有保险箱", 0);
    SendKidByte(30, static_cast<uint8_t>(line - 1));
}

void ChooseChildWork(int32_t line) {
    // Stopping is requested without looking at the child; the checks below apply only to starting
    // work.
    if (line == 5) return SendKidRequest(17);
    if (line < 1 || line > 4) return;
    const TMav_ChildMan* child = ChildWithMe();
    // Without the own child there is nobody to send to work.
    if (child == nullptr || (child->State >= 1 && child->State <= 6)) return;
    const KidWorkChoice& w = kWorkChoices[line - 1];
    SetChildWorkCursor(w.first, w.second);
    // StartWork is handed only the mouse position, so the chosen kind is left on the manager for
    // the time of the click.
    ChildManager()->WorkSkill = w.kind;
}

void ChooseBattleAssist(int32_t line) {
    if (line == 1) {
        FamilyWindowLink().OpenChildMenu(8);
    } else if (line == 3) {
        Required(TextInputForm());
        TextInputForm()->PromptNumber("设定补内力的最低值", 0, [](bool ok, int32_t n) { SetInnerForceThreshold(ok, n); });
    }
}

void SetInnerForceThreshold(bool ok, int32_t value) {
    if (!ok) return;
    // Without a role the upper limit is 0, so no value can be accepted.
    const int32_t most = OwnRole() != nullptr ? OwnRole()->NeiliMax : 0;
    if (value >= 1 && value <= most) {
        ByteWriter w;
        w.Int32(value);
        SendKidRequest(21, w.Take());
        // The local threshold changes together with the request, without waiting for an answer.
        if (ChildManager() != nullptr) ChildManager()->RefillThreshold = value;
    } else if (value != 0) {
        KidListNote("数量过多");
    }
}

}  // namespace qc
