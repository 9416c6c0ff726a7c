/*
 * Fills the one shared list form for a packet class and sub-code. BuildClassListPopup finds the
 * pair in kPresets and hands the packet's bytes to that entry's builder, which typically sets
 * bounds and look, adds a line per record and calls ShowListPopup. Beside the visible lines a
 * builder may fill ValueList1 and TextList with the ids or amounts that belong to them. Changes to
 * buttons, line spacing and list top follow ShowListPopup. InstallListPopupOpeners lets the NPC
 * services use the same form, through these presets or with a list they describe themselves.
 */
#include "windows/class_list_builder.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "engine/util/locale_flag.h"
#include "scene/scene_npc_services.h"
#include "ui/mav_scrollbar.h"
#include "ui/qo_button.h"
#include "windows/command_panel_fields.h"
#include "windows/commands_org.h"
#include "windows/item_shared_lists.h"
#include "windows/list_children.h"
#include "windows/list_equipment.h"
#include "windows/list_growth.h"
#include "windows/list_notices.h"
#include "windows/list_orgs.h"
#include "windows/list_confession.h"
#include "windows/list_rewards.h"
#include "windows/list_sect.h"
#include "windows/list_storage.h"
#include "windows/list_tools.h"
#include "windows/mav_form.h"
#include "windows/qo_closebutton.h"
#include "windows/ship_window_links.h"
#include "world/children.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

namespace class_list_build {

// Colours are 16-bit words with 5 bits of red, 6 of green and 5 of blue. kRed fills the top five
// bits, and kGreen, 0x0540, is 42 in the green field (0x0540 >> 5) with no red or blue. The bare
// 31 in the presets below is full blue.
constexpr uint16_t kCyan = 2047;       // 0x07FF
constexpr uint16_t kYellow = 0xFFE0;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kDarkGrey = 2113;   // 0x0841
constexpr uint16_t kGreen = 1344;      // 0x0540
constexpr uint16_t kMagenta = 63519;   // 0xF81F
constexpr uint16_t kRed = 0xF800;

using Proc = TMav_Form::LineProc;

// The builders reach the form through here, so a missing form ends in this exception and not in a
// null dereference.
TMav_Form& Popup() {
    if (Mav_Form() == nullptr) throw PlainError("memory not load");
    return *Mav_Form();
}

// The result is the shared form itself, not a copy, so what one preset sets is set on the object
// that the next one uses. A builder must call this first, because several then work out scroll bar
// positions from the form's left, width or height.
TMav_Form& Window(int32_t left, int32_t top, int32_t width, int32_t height, const char* picture) {
    TMav_Form& f = Popup();
    f.SetBounds(left, top, width, height);
    f.BackPicture = picture;
    return f;
}

// ---- presets shared by several keys ---------------------------------------------------

TMav_Form& NameList() {
    // A starting point that callers adjust: BountyList, for one, moves HeaderX from 64 to 48.
    // Nothing is shown before the caller has added its lines and called ShowListPopup.
    TMav_Form& f = Window(290, 85, 260, 350, "add010");
    f.TitleColor = kCyan;
    f.LargeTitle = true;
    f.Header = "姓名";
    f.HeaderColor = kYellow;
    f.HeaderX = 64;
    f.LineColor = kWhite;
    return f;
}

TMav_Form& SmallMenu() {
    TMav_Form& f = Window(290, 115, 274, 184, "cwugon1");
    f.LineColor = 31;
    return f;
}

TMav_Form& ChildMenu() {
    TMav_Form& f = Window(280, 100, 290, 340, "Child02");
    f.LargeTitle = true;
    f.LineColor = 31;
    return f;
}

TMav_Form& ShortMenu(int32_t top) {
    TMav_Form& f = Window(290, top, 238, 200, "add003");
    f.LargeTitle = true;
    f.LineColor = 31;
    return f;
}

TMav_Form& SectRoster() {
    // Opening a roster drops a sect command that still waits for names: SectCommandNames would
    // then find 0 and return without asking.
    CommandPanel().PendingListPurpose = 0;
    TMav_Form& f = Window(150, 50, 570, 449, "lote06");
    f.TitleColor = kDarkGrey;
    f.Header = "姓名            师承师父            位阶封号";
    f.HeaderColor = kYellow;
    f.HeaderX = 64;
    f.TitleY = 24;
    f.HeaderY = 55;
    f.LargeTitle = true;
    f.LineColor = kWhite;
    f.LineX = 30;
    return f;
}

TMav_Form& SectBoard() {
    TMav_Form& f = Window(175, 85, 500, 379, "sghost01");
    f.TitleColor = kDarkGrey;
    f.HeaderColor = kYellow;
    f.LargeTitle = true;
    f.LineColor = kWhite;
    return f;
}

// The bar of the "get003" lists (the stores and the tool groups): at x 361 down the
// window, its buttons and thumb at x 362, the down button at y 313, then moved up.
void PlaceGetListScrollBar(TMav_Form& f) {
    TMav_ScrollBar& bar = *f.ScrollBar;
    // The form's bounds must be set by now: the bar is 87 shorter than the form, so the 368-high
    // StoreList gets a bar of 281. The bar takes its top from the up button before that button is
    // placed, and the shift comes last so that it moves the parts from their new places.
    bar.SetBounds(361, bar.UpButton->Top, 15, CheckedSub(f.Height, 87));
    f.PlaceScrollUpButton(362, 0, 0, 0);
    f.PlaceScrollDownButton(362, 313, 0, 0);
    f.PlaceScrollThumb(362, 0, 0, 0);
    f.ShiftScrollBar(-2, -28);
}

TMav_Form& StoreList(int32_t left) {
    TMav_Form& f = Window(left, 85, 411, 368, "get003");
    PlaceGetListScrollBar(f);
    f.Title = "按右键可输入数量";
    f.TitleColor = 65028;
    f.TitleY = 22;
    f.LineColor = kWhite;
    f.LineX = 45;
    // The list stays open after a left or right choice, so several items can be taken one after
    // another.
    f.CloseOnChoose = false;
    f.CloseOnRightChoose = false;
    return f;
}

TMav_Form& TopUpMenu() {
    TMav_Form& f = Window(280, 150, 353, 217, "amuse21");
    f.Title = "请选择要储值的方式";
    f.TitleColor = 31;
    f.LineColor = kDarkGrey;
    f.LineX = 30;
    return f;
}

void AddLines(TMav_Form& f, std::initializer_list<const char*> lines) {
    for (const char* line : lines) f.AddListLine(line);
}

void TitleIn(TMav_Form& f, const char* title, uint16_t colour) {
    f.Title = title;
    f.TitleColor = colour;
}

// ---- reading records ----------------------------------------------------------------

// A short string inside a fixed field of `field` bytes: the length byte (at most
// field - 1 bytes are taken), then the bytes; the whole field is used up.
ByteString FieldString(ByteReader& r, std::size_t field) {
    // The whole field is read first, so the reader stands at the next field whatever the length
    // byte says. In a field of 17 a length byte of 20 gives min(20, 16) = 16 characters, and 0
    // gives an empty string. The cast keeps a length byte above 127 from turning negative. The
    // field must be at least one byte long, since raw[0] is read.
    const ByteString raw = r.Bytes(field);
    const std::size_t n = std::min<std::size_t>(static_cast<uint8_t>(raw[0]), field - 1);
    return raw.substr(1, n);
}

ByteString Decimal(int64_t v) { return std::to_string(v); }

ByteString ItemNameOf(uint16_t id) {
    // Index 0 stands for an id that the item table lacks. Its line then shows an empty name, and
    // no record is asked for.
    if (ItemIndexOfId(id) == 0) return {};
    return ItemRecordOfId(id).Name.Str();
}

Tqo_Player* PlayerByName(const ByteString& name) {
    if (PlayerManager() == nullptr) return nullptr;
    return PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name));
}

Tqo_Player* PlayerById(int32_t id) { return PlayerManager() != nullptr ? PlayerManager()->Find(id) : nullptr; }

// The own character heads its sect or holds one of its ranks 1-4.
bool OwnSectLeader() {
    // Without the faction tables or the own role the answer is no, so SectStore installs no
    // handlers for taking items and SectStoreMenu words its second line as viewing only.
    if (FactionManager() == nullptr || OwnRole() == nullptr) return false;
    const uint16_t sect = OwnRole()->GetFactionId();
    const int32_t own = Context().OwnCharacter().OwnId();
    if (FactionManager()->IsFactionHead(sect, own)) return true;
    for (int32_t rank = 1; rank <= 4; ++rank)
        if (FactionManager()->HoldsRank(sect, own, rank)) return true;
    return false;
}

// ---- the lists built from data ----------------------------------------------------------

void BountyList(const ByteString& data) {
    TMav_Form& f = NameList();
    f.HeaderX = 48;
    f.Title = "悬赏名单";
    f.Header2 = "累积悬赏金额";
    f.Header2Color = kYellow;
    f.Header2X = 128;
    f.LineX = 10;
    f.HoverHighlight = false;
    ByteReader r(data);
    // Each record is a name and a uint32 amount. The amount is right-aligned in nine columns, so
    // 5000 gets five spaces in front. A ten-digit amount is not cut; its line just runs one column
    // longer.
    while (!r.AtEnd()) {
        const ByteString name = r.ShortString();
        const uint32_t amount = r.UInt32();
        f.AddListLine(PadListRight(name, 16) + "  " + PadListLeft(Decimal(amount), 9));
    }
    f.ShowListPopup(2);
}

// Calls each once per name, in the order of the data; empty data makes no call and leaves an empty
// list.
void NameRecords(const ByteString& data, const std::function<void(const ByteString&)>& each) {
    ByteReader r(data);
    while (!r.AtEnd()) each(r.ShortString());
}

void GmList(const ByteString& data) {
    TMav_Form& f = NameList();
    f.Title = "GM上线人员";
    f.LineX = 26;
    f.HoverHighlight = false;
    NameRecords(data, [&f](const ByteString& name) {
        const Tqo_Player* p = PlayerByName(name);
        // Names that the player manager does not know, or whose id lies outside 100 to 300, get no
        // line.
        if (p != nullptr && p->Id >= 100 && p->Id <= 300) f.AddListLine(name);
    });
    f.ShowListPopup(2);
}

void MentorList(const ByteString& data) {
    TMav_Form& f = NameList();
    f.Title = "观看新手导师名单";
    f.LineX = 26;
    NameRecords(data, [&f](const ByteString& name) { f.AddListLine(name); });
    // f already refers to the shared form, so capturing it by reference binds to the form and not
    // to a local of this function, and the handler stays usable after the return. Lines that hold
    // a name alone use TalkToLinePlayer; the lists with further columns use TalkToColumnPlayer.
    f.OnChoose = [&f](int32_t line) { f.TalkToLinePlayer(line); };
    f.ShowListPopup(2);
}

void OnlineFriends() {
    TMav_Form& f = NameList();
    f.Title = "线上好友";
    f.LineX = 15;
    if (GameSet() != nullptr) {
        for (const ByteString& name : GameSet()->FriendNames) {
            // Padding the name first keeps the online mark in one column. Friends who are not
            // found stay in the list without it.
            ByteString line = PadListRight(name, 16);
            if (PlayerByName(name) != nullptr) line += " 上线中";
            f.AddListLine(line);
        }
    }
    f.OnChoose = [&f](int32_t line) { f.TalkToColumnPlayer(line); };
    f.ShowListPopup(2);
}

void ShipEquipment(const ByteString& data) {
    TMav_Form& f = Window(350, 45, 335, 436, "seaf06");
    // The shortest list has two bytes: the kind, and the start of the ship's name.
    if (data.size() < 2) throw RangeError("ship list too short");
    ByteReader r(data);
    const uint8_t kind = r.Byte();
    const ByteString shipName = r.ShortString();
    // Kinds count from 1, so kind 1 takes the first name, and a kind of 0 hands CheckIndex -1
    // instead of a valid index.
    const std::size_t k = CheckIndex(int32_t{kind} - 1, ShipKindNames.size());
    f.Title = PadListRight(ShipKindNames[k], 14) + shipName;
    f.TitleColor = kCyan;
    f.TitleY = 46;
    f.Header = "船上装备";
    f.HeaderColor = kYellow;
    f.HeaderX = 48;
    f.Header2 = "耐久度";
    f.Header2Color = kYellow;
    f.Header2X = 232;
    f.LineColor = kWhite;
    TMav_ScrollBar& bar = *f.ScrollBar;
    // Worked out from the form's bounds and the bar's current place, so it has to follow Window:
    // with the form at x 350 the bar goes to x 297.
    bar.SetBounds(CheckedSub(f.Left, 53), CheckedAdd(CheckedAdd(f.Top, bar.Top), 25), bar.Width,
                  CheckedSub(bar.Height, 40));
    f.LineX = 46;
    f.HoverHighlight = false;
    while (!r.AtEnd()) {
        // A record is three bytes: one passed over, the part code and the durability. The
        // durability is at most 255, so it fits its four columns.
        r.Skip(1);
        const uint8_t code = r.Byte();
        const uint8_t durability = r.Byte();
        // The equipment names are the shipyard's table, which the sea windows keep.
        f.AddListLine(PadListRight(ShipWindows().Get().PartName(code), 25) + PadListLeft(Decimal(durability), 4));
    }
    f.ShowListPopup(2);
    // The close button gives way to OK and Cancel, which answer the purchase through the sea
    // windows.
    f.CloseButton->SetVisible(false);
    f.OkButton->SetLeft(80);
    f.OkButton->SetTop(385);
    f.CancelButton->SetLeft(200);
    f.CancelButton->SetTop(385);
    f.OkButton->SetVisible(true);
    f.CancelButton->SetVisible(true);
    f.OkButton->OnClick = [] { ShipWindows().Get().ConfirmPurchase(); };
    f.CancelButton->OnClick = [] { ShipWindows().Get().CancelPurchase(); };
}

void SectMembers(const ByteString& data, bool trainees) {
    TMav_Form& f = SectRoster();
    f.Title = trainees ? "门派见习生名单" : "门派成员名单";
    if (trainees) {
        // The trainee list stays open after a choice, and the choice leads to an expulsion instead
        // of a talk.
        f.CloseOnChoose = false;
        f.OnChoose = ChooseTraineeExpulsion;
    } else {
        f.OnChoose = [&f](int32_t line) { f.TalkToColumnPlayer(line); };
    }
    ByteReader r(data);
    while (!r.AtEnd()) {
        // All three fields are read before the test below, so a skipped record still leaves the
        // reader at the start of the next one. A byte of 0 marks a trainee. Players unknown to the
        // player manager are left out of both lists.
        const int32_t id = r.Int32();
        const ByteString master = r.ShortString();
        const bool trainee = r.Byte() == 0;
        const Tqo_Player* p = PlayerById(id);
        if (p == nullptr || (trainees && !trainee)) continue;
        ByteString line = PadListRight(p->GetName(), 20) + PadListRight(master, 20) + p->GetFactionTitle();
        if (trainees) {
            // Reached only by records that also get a line, so in the trainee list the ids run
            // parallel to the lines.
            f.ValueList1.push_back(id);
        } else if (trainee) {
            line += "(见习生)";
        }
        f.AddListLine(line);
    }
    f.ShowListPopup(2);
}

void SectStaff(const ByteString& data) {
    TMav_Form& f = Window(285, 85, 295, 326, "cwugon2");
    TitleIn(f, "门派人员清单", kDarkGrey);
    f.TitleY = 24;
    f.Header = "姓名          位阶封号";
    f.HeaderColor = 31;
    f.HeaderX = 64;
    f.HeaderY = 55;
    f.Header2 = "(※见习生)";
    f.Header2Color = kWhite;
    f.Header2X = 176;
    f.Header2Y = 72;
    f.LargeTitle = true;
    f.LineColor = kDarkGrey;
    f.LineX = 30;
    ByteReader r(data);
    // Read only to step over it: the loop runs to the end of the data and not to a count.
    // PardonList, PunishmentList and SectCommandNames treat their leading uint16 in the same way.
    r.UInt16();
    int32_t number = 0;
    while (!r.AtEnd()) {
        ++number;
        // A record is 17 + 9 + 1 = 27 bytes: a name of up to 16 characters, a title of up to 8,
        // and a byte that is 0 for a trainee.
        const ByteString name = FieldString(r, 17);
        const ByteString title = FieldString(r, 9);
        const bool trainee = r.Byte() == 0;
        ByteString line = PadListRight(name, 18) + title;
        // A trainee gets the mark that the header explains ("(※见习生)"); the mark as written
        // down, an opening quotation mark, was a garbled form of it.
        if (trainee) line += "(※)";
        // number counts each record from 1, found or not, so ValueList1 holds the line numbers of
        // the members found: if only the second and the fifth are, it holds 2 and 5. Here it is
        // not parallel to the lines.
        if (PlayerByName(name) != nullptr) f.ValueList1.push_back(number);
        f.AddListLine(line);
    }
    f.OnChoose = [&f](int32_t line) { f.TalkToColumnPlayer(line); };
    f.OnHover = MarkOnlineMember;
    f.ShowListPopup(2);
}

// Entries sorted by their fields as zero-padded decimals, each distinct entry once.
std::set<std::string> SortedEntries(ByteReader& r, std::size_t count, bool withByte) {
    // Padding each field to its widest value, five digits for 65535 and three for 255, makes text
    // order the same as numeric order, by id first. Id 42, word 7, byte 3 and amount 12 give
    // "000420000700300012". Records equal in every field give the same key and so share one line.
    std::set<std::string> out;
    char key[32];
    for (std::size_t i = 0; i < count; ++i) {
        const uint16_t id = r.UInt16();
        const uint16_t word = r.UInt16();
        if (withByte) {
            const uint8_t b = r.Byte();
            const uint16_t n = r.UInt16();
            std::snprintf(key, sizeof key, "%05u%05u%03u%05u", unsigned{id}, unsigned{word}, unsigned{b}, unsigned{n});
        } else {
            std::snprintf(key, sizeof key, "%05u%05u", unsigned{id}, unsigned{word});
        }
        out.insert(key);
    }
    return out;
}

// at and n must match the widths that the keys were written with. stoul reads base 10 by default,
// so leading zeros do no harm: "00042" gives 42.
unsigned Digits(const std::string& key, std::size_t at, std::size_t n) {
    return static_cast<unsigned>(std::stoul(key.substr(at, n)));
}

void SectStore(const ByteString& data) {
    TMav_Form& f = StoreList(340);
    ByteReader r(data);
    const uint16_t count = r.UInt16();
    for (const std::string& key : SortedEntries(r, count, true)) {
        const unsigned id = Digits(key, 0, 5), word = Digits(key, 5, 5), b = Digits(key, 10, 3), n = Digits(key, 13, 5);
        f.AddListLine(PadListRight(ItemNameOf(static_cast<uint16_t>(id)), 20) + "X " + Decimal(n));
        // Each line gets one entry in TextList and one in ValueList1 at the same index. Id 42 with
        // word 7, byte 3 and amount 12 puts "42@7@3" in the first and 12 in the second.
        f.TextList.push_back(Decimal(id) + "@" + Decimal(word) + "@" + Decimal(b));
        f.ValueList1.push_back(static_cast<int32_t>(n));
    }
    f.OnHover = ShowListItemTip;
    // Others can open the store and see the item tips, but get no handler here that takes anything
    // out.
    if (OwnSectLeader()) {
        f.OnChoose = TakeOneSectItem;
        f.OnRightChoose = AskSectItemAmount;
    }
    f.ShowListPopup(2);
}

void MedicineBox() {
    TMav_Form& f = StoreList(280);
    // The set orders the lines by item id and then by count, whatever the order of the counters.
    // Places with item id 0 are passed over, and without an own role the list opens empty.
    std::set<std::string> entries;
    if (OwnRole() != nullptr) {
        char key[16];
        for (const TItemCounter& place : OwnRole()->ItemCounters) {
            if (place.ItemId == 0) continue;
            std::snprintf(key, sizeof key, "%05u%05u", unsigned{static_cast<uint16_t>(place.ItemId)},
                          unsigned{place.Count});
            entries.insert(key);
        }
    }
    for (const std::string& key : entries) {
        const unsigned id = Digits(key, 0, 5), n = Digits(key, 5, 5);
        f.AddListLine(PadListRight(ItemNameOf(static_cast<uint16_t>(id)), 12) + "x " + Decimal(n));
        // ValueList1 holds the item id here, whereas SectStore puts the amount there; the two
        // stores therefore need choose procedures of their own.
        f.ValueList1.push_back(static_cast<int32_t>(id));
    }
    f.OnChoose = TakeOneFromMedicineBox;
    f.OnRightChoose = AskMedicineAmount;
    f.OnHover = ShowMedicineTip;
    f.ShowListPopup(2);
}

// A punishment kind outside 1-3 has no text of its own: the column stays empty rather than
// repeating the line before.
const char* PunishmentText(uint8_t kind) {
    switch (kind) {
        case 1: return "关监狱";
        case 2: return "无法学习武功";
        case 3: return "无法使用门频";
        default: return "";
    }
}

void PardonList(const ByteString& data) {
    TMav_Form& f = SectBoard();
    f.Title = "请选择要特赦的人";
    f.Header = "姓名           处罚项目          尚余时间";
    f.HeaderX = 64;
    f.LineX = 15;
    f.CloseOnChoose = false;
    ByteReader r(data);
    r.UInt16();
    while (!r.AtEnd()) {
        // A record is 4 + 17 + 1 + 1 = 23 bytes. The id does not appear in the line; it goes to
        // ValueList1 at the line's index for ChoosePardon.
        const int32_t id = r.Int32();
        const ByteString name = FieldString(r, 17);
        const uint8_t kind = r.Byte();
        const uint8_t minutes = r.Byte();
        f.AddListLine(PadListRight(name, 20) + PadListRight(PunishmentText(kind), 20) +
                      PadListRight(Decimal(minutes), 4) + "分");
        f.ValueList1.push_back(id);
    }
    f.OnChoose = ChoosePardon;
    f.ShowListPopup(2);
}

void WarningList(const ByteString& data) {
    TMav_Form& f = SectBoard();
    f.Title = "门派警告黑名单";
    f.Header = "姓名           警告函数量        同意开除票数 /";
    f.HeaderX = 64;
    f.Header2 = "      师辈们本日最高上线人数";
    f.Header2Color = kYellow;
    f.Header2X = 250;
    f.TitleY = 20;
    f.HeaderY = 50;
    f.Header2Y = 70;
    f.LineX = 15;
    f.CloseOnChoose = false;
    ByteReader r(data);
    // One number for the whole list, repeated after the slash in each line: 3 votes with 12
    // seniors show as "3/12". The two bytes after it are passed over.
    const uint16_t seniors = r.UInt16();
    r.Skip(2);
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const ByteString name = FieldString(r, 17);
        const uint8_t warnings = r.Byte();
        const uint16_t votes = r.UInt16();
        const uint8_t flag = r.Byte();
        f.AddListLine(PadListRight(name, 20) + "       " + PadListRight(Decimal(warnings), 13) +
                      PadListLeft(Decimal(votes), 6) + "/" + Decimal(seniors));
        f.ValueList1.push_back(id);
        // Any non-zero flag becomes "1". The text and the id in ValueList1 share the index of the
        // line.
        f.TextList.push_back(flag != 0 ? "1" : "0");
    }
    f.OnChoose = ChooseExpulsionVote;
    f.ShowListPopup(2);
}

void PunishmentList(const ByteString& data) {
    // Built on the first call and kept for later ones. The loop over the bits reads entries 0 to
    // 4, so the table must hold at least five names.
    static const auto kBits = TextPointers(SectRuleNames);
    TMav_Form& f = SectBoard();
    f.Title = "将被处罚的名单";
    f.Header = "姓名            处罚项目";
    f.HeaderX = 68;
    f.LineX = 20;
    f.HoverHighlight = false;
    // For the 500 by 379 form of SectBoard this puts the bar at x 475 with a height of 269.
    f.ScrollBar->SetBounds(CheckedSub(f.Width, 25), 70, 15, CheckedSub(f.Height, 110));
    ByteReader r(data);
    r.UInt16();
    while (!r.AtEnd()) {
        r.Skip(4);
        const ByteString name = FieldString(r, 17);
        const uint8_t bits = r.Byte();
        ByteString line = PadListRight(name, 18);
        bool first = true;
        // Bit b selects name b. A byte of 5 is binary 00101, so names 0 and 2 are joined by a
        // comma. Bits above 4 are ignored, and 0 leaves the padded name alone.
        for (int b = 0; b < 5; ++b) {
            if ((bits & (1u << b)) == 0) continue;
            if (!first) line += ",";
            line += kBits[b];
            first = false;
        }
        f.AddListLine(line);
    }
    f.ShowListPopup(2);
    f.CloseButton->SetVisible(false);
    f.OkButton->SetLeft(170);
    f.OkButton->SetTop(330);
    f.CancelButton->SetLeft(290);
    f.CancelButton->SetTop(330);
    f.OkButton->SetVisible(true);
    f.CancelButton->SetVisible(true);
    f.OkButton->OnClick = [] { AcceptPunishments(); };
    f.CancelButton->OnClick = [&f] { f.ClosePopup(); };
}

void PregnancyDates(const ByteString& data) {
    TMav_Form& f = Window(300, 180, 264, 180, "cwugon7");
    f.LineColor = 31;
    f.LineX = 15;
    f.HoverHighlight = false;
    ByteReader r(data);
    // Both moments arrive as the eight raw bytes of a double, so the integer read is reinterpreted
    // bit for bit; an ordinary conversion would give another number. The pattern
    // 0x3FF0000000000000 is 1.0, which is day 1 at 00:00:00. A moment out of range throws here,
    // before any line is added.
    const ByteString start = FormatListMoment(std::bit_cast<double>(static_cast<uint64_t>(r.Int64())));
    const ByteString due = FormatListMoment(std::bit_cast<double>(static_cast<uint64_t>(r.Int64())));
    AddLines(f, {"怀孕开始的时间_"});
    f.AddListLine(start);
    f.AddListLine("");
    f.AddListLine("预产期_");
    f.AddListLine(due);
    f.ShowListPopup(1);
    f.SetListTop(20);
}

// A decimal text with an optional sign; anything else is the conversion error.
int64_t DecimalText(const ByteString& text) {
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // An empty text or a lone sign is refused here, which also makes text[0] valid at the end. Ten
    // digits at most keep v within 9,999,999,999, far inside int64_t. "-12" starts at index 1,
    // builds 1 and then 12, and returns -12.
    if (i >= text.size() || text.size() - i > 10) throw PlainError("'" + text + "' is not a valid integer value");
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') throw PlainError("'" + text + "' is not a valid integer value");
        v = v * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -v : v;
}

// The child's shopping list: the goods a child may be sent to buy, each with the quantity
// to buy (0 at first) in the ten characters after its name.
void ChildErrandList() {
    TMav_Form& f = Window(270, 40, 317, 449, "lote04");
    f.Title = "购买物品";
    f.TitleColor = kCyan;
    f.LargeTitle = true;
    f.Header = "物品名称         购买数量";
    f.HeaderColor = kYellow;
    f.HeaderX = 64;
    f.LineColor = kWhite;
    f.LineX = 25;
    f.CloseOnChoose = false;
    std::vector<uint16_t> ids;
    if (GameSet() != nullptr) GameSet()->CollectListItems(ids);
    for (uint16_t id : ids) {
        f.AddListLine(ErrandLine(ItemNameOf(id), 0));
        f.ValueList1.push_back(id);
        const ItemRd& record = ItemRecordOfId(id);
        // Line, ValueList1 and TextList stay parallel. Item 42 with a MaxUses of 20 gets
        // "42@0@20", where the 0 is the same starting quantity that the line shows.
        f.TextList.push_back(Decimal(record.Id) + "@0@" + Decimal(record.MaxUses));
    }
    f.OnChoose = AskPurchaseQuantity;
    f.OnHover = ShowListItemTip;
    f.ShowListPopup(2);
    f.OkButton->SetLeft(75);
    f.OkButton->SetTop(415);
    f.CancelButton->SetLeft(195);
    f.CancelButton->SetTop(415);
    f.OkButton->SetVisible(true);
    f.CancelButton->SetVisible(true);
    f.OkButton->OnClick = [] { SendPurchaseList(); };
    f.CancelButton->OnClick = [] { ClearPurchaseQuantities(); };
    const TMav_ChildManager* children = ChildManager();
    // Taken once as the list opens, and 0 for both when there is no child manager.
    f.PurposeValue = children != nullptr ? children->GetCarriedWeight() : 0;
    f.PurposeValue2 = children != nullptr ? children->GetCarriedCount() : 0;
}

void FetchChildList(const ByteString& data) {
    TMav_Form& f = Window(285, 85, 295, 326, "cwugon2");
    TitleIn(f, "接回小孩", kMagenta);
    f.LargeTitle = true;
    f.LineColor = 31;
    f.LineX = 45;
    std::string_view rest(data);
    if (rest.size() < 3) throw RangeError("child list too short");
    // Three leading bytes are passed over; data of exactly three bytes gives an empty list.
    rest.remove_prefix(3);
    static constexpr std::string_view kSep = "@#@";
    // Cuts the part before the next separator off the front of rest, or takes all that is left if
    // there is none. "12@#@5@#@Li" yields "12", "5" and "Li". Once rest is empty each further call
    // yields an empty string, which DecimalText refuses where a number is due. rest only views
    // data, so each part is copied out.
    auto take = [&rest]() {
        const std::size_t at = rest.find(kSep);
        const std::string_view part = rest.substr(0, at);
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + kSep.size());
        return ByteString(part);
    };
    while (!rest.empty()) {
        const ByteString a = take();
        const ByteString b = take();
        const ByteString name = take();
        const int64_t first = DecimalText(a);
        if (first < 0 || first > 65535) throw RangeError("child number out of range");
        f.AddListLine(name);
        // Written back from the number, so "+007" is stored as "7".
        f.TextList.push_back(Decimal(first));
        f.ValueList1.push_back(Narrow<int32_t>(DecimalText(b)));
    }
    f.OnChoose = FetchChild;
    f.ShowListPopup(1);
}

// The names for a sect command go to the shared text prompt rather than the list.
void SectCommandNames(const ByteString& data) {
    ClientContext& c = Context();
    // With a prompt already open the function leaves before it touches PendingListPurpose, so the
    // command stays pending.
    if (c.TextPrompt().IsOpen()) return;
    const int32_t command = CommandPanel().PendingListPurpose;
    // Cleared at once, so that one request asks at most once. The prompt's answer comes later and
    // needs the command, which is why the lambda below captures the local copy by value.
    CommandPanel().PendingListPurpose = 0;
    const char* caption = nullptr;
    switch (command) {
        case 1: caption = "请输入要警告门派人员的名字"; break;
        case 2: caption = "请输入要取消警告门派人员的名字"; break;
        case 3: caption = "请输入门派弟子的姓名"; break;
        case 4: caption = "请输入继位者的名字"; break;
        default: return;  // no sect command waits for the names: nothing to ask
    }
    std::vector<ByteString> names;
    ByteReader r(data);
    r.UInt16();
    while (!r.AtEnd()) {
        // A record is 27 bytes, of which the length byte and up to 16 name bytes are used. The cap
        // keeps a larger length byte from pulling the bytes after the name into it.
        const ByteString record = r.Bytes(27);
        names.push_back(record.substr(1, std::min<std::size_t>(static_cast<uint8_t>(record[0]), 16)));
    }
    c.TextPrompt().Prompt(0, caption,
                          [command](bool ok, const ByteString& name) { SectMemberListAnswer(Context(), command, ok, name); },
                          names);
}

// ---- the menus without data -------------------------------------------------------------

template <std::size_t N>
void NoticeMenu(const TextArray<N>& lines, Proc proc) {
    // The template parameter lets text tables of different lengths share this menu, one line per
    // entry.
    TMav_Form& f = Window(302, 228, 196, 144, "add004");
    f.LineColor = 31;
    for (std::string_view line : lines) f.AddListLine(ByteString(line));
    f.OnChoose = std::move(proc);
    f.ShowListPopup(1);
    f.SetLineSpacing(30);
    f.SetListTop(50);
}

void SmallMenuWith(const char* title, std::initializer_list<const char*> lines, Proc proc) {
    TMav_Form& f = SmallMenu();
    TitleIn(f, title, kGreen);
    f.LargeTitle = true;
    f.LineX = 89;
    AddLines(f, lines);
    f.OnChoose = std::move(proc);
    f.ShowListPopup(1);
}

void ShipTradeMenu() {
    TMav_Form& f = SmallMenu();
    AddLines(f, {"卖    船", "买    船"});
    f.OnChoose = ChooseShipTrade;
    f.ShowListPopup(1);
    f.SetListTop(67);
}

void SectStoreMenu() {
    TMav_Form& f = SmallMenu();
    TitleIn(f, "门派物品", kDarkGrey);
    f.LargeTitle = true;
    f.AddListLine("1.存入门派物品");
    // The same test decides in SectStore whether items can be taken out, so the wording agrees
    // with what the list then allows.
    f.AddListLine(OwnSectLeader() ? "2.提领门派物品" : "2.查看门派物品");
    f.OnChoose = ChooseSectStoreAction;
    f.ShowListPopup(1);
}

void AutoConnectWarning() {
    TMav_Form& f = Window(285, 85, 295, 326, "cwugon2");
    TitleIn(f, "！警告！", kRed);
    f.LargeTitle = true;
    f.LineX = 30;
    f.LineColor = 31;
    f.HoverHighlight = false;
    AddLines(f, {"1.自动连线将储存您的帐号及密", "  码，若因此发生任何问题，本", "  公司概不负责！",
                 "2.使用自动连线上线后角色发生", "  任何问题，本公司概不负责！", "3.只有系统断线时才会自动连线！",
                 "4.只有开采系技能才会自动连线！"});
    f.ShowListPopup(1);
    f.SetLineSpacing(25);
    f.CloseButton->SetVisible(false);
    f.OkButton->SetLeft(120);
    f.OkButton->SetTop(280);
    f.OkButton->SetVisible(true);
    f.OkButton->OnClick = [] { AcceptAutoConnectWarning(); };
}

void ChildMenuWith(const char* title, uint16_t colour, std::initializer_list<const char*> lines, Proc proc) {
    TMav_Form& f = ChildMenu();
    TitleIn(f, title, colour);
    AddLines(f, lines);
    f.OnChoose = std::move(proc);
    f.ShowListPopup(1);
}

void ShortMenuWith(int32_t top, const char* title, uint16_t colour, std::initializer_list<const char*> lines,
                   Proc proc, bool large = true) {
    TMav_Form& f = ShortMenu(top);
    TitleIn(f, title, colour);
    // Overrides the large title that ShortMenu has just set; the month menu passes false.
    f.LargeTitle = large;
    AddLines(f, lines);
    // An empty procedure is not assigned, so OnChoose keeps what it held.
    if (proc) f.OnChoose = std::move(proc);
    f.ShowListPopup(1);
}

void GuardianMenu() {
    TMav_Form& f = Window(290, 130, 274, 184, "cwugon1");
    TitleIn(f, "设定监护人", kDarkGrey);
    f.LargeTitle = true;
    f.LineColor = 31;
    AddLines(f, {"1.父亲", "2.母亲", "3.系统"});
    f.OnChoose = ChooseGuardian;
    f.ShowListPopup(1);
    f.CloseButton->SetVisible(false);
}

void TopUpKindMenu(const ByteString& data) {
    TMav_Form& f = TopUpMenu();
    f.AddListLine("1.『储值点数』");
    // "A@#@B" gives the texts "A" and "B"; without a separator the first takes everything and the
    // second is empty. TextList thus has two entries for a menu of one line, and is not indexed by
    // line here.
    const std::size_t at = data.find("@#@");
    f.TextList.push_back(data.substr(0, at));
    f.TextList.push_back(at == ByteString::npos ? ByteString() : data.substr(at + 3));
    f.OnChoose = ChooseTopUpKind;
    f.ShowListPopup(1);
}

// ---- the preset table -------------------------------------------------------------------

struct Preset {
    uint8_t cls;
    uint8_t sub;
    // A plain function pointer, to which the lambdas of the table convert because they capture
    // nothing.
    void (*build)(const ByteString& data);
};

// Both HasClassListPreset and BuildClassListPopup read this table, so a row is all that a new list
// needs besides its builder. The first matching row wins, so a pair belongs here once. Builders
// with the right signature stand by name; lambdas supply fixed arguments or drop the data, as for
// SectMembers, which serves two rows.
const Preset kPresets[] = {
    {115, 0, BountyList},
    {121, 0, GmList},
    {144, 0, MentorList},
    {181, 107, ShipEquipment},
    {185, 46, [](const ByteString& d) { SectMembers(d, false); }},
    {185, 47, [](const ByteString& d) { SectMembers(d, true); }},
    {191, 8, SectStaff},
    {191, 17, SectStore},
    {191, 24, PardonList},
    {191, 43, WarningList},
    {191, 49, PunishmentList},
    {191, 63, PregnancyDates},
    {191, 64, [](const ByteString&) { GuardianMenu(); }},
    {255, 100, [](const ByteString&) { NoticeMenu(KillNoticeNames, ShowDeathNotices); }},
    {255, 101, [](const ByteString&) { OnlineFriends(); }},
    {255, 102,
     [](const ByteString&) {
         SmallMenuWith("使用药箱", {"1.存放药材", "2.提领药材"}, ChooseMedicineBoxAction);
     }},
    {255, 103, [](const ByteString&) { MedicineBox(); }},
    {255, 105, [](const ByteString&) { ShipTradeMenu(); }},
    {255, 106, [](const ByteString&) { SectStoreMenu(); }},
    {255, 107, SectCommandNames},
    {255, 108, [](const ByteString&) { AutoConnectWarning(); }},
    {255, 110,
     [](const ByteString&) {
         ChildMenuWith("产婆功能", kMagenta, {"接生", "育婴中心", "取消怀孕状态", "查询预产期", "小孩送给系统"},
                       ChooseMidwifeService);
     }},
    {255, 111, [](const ByteString&) { ChildErrandList(); }},
    {255, 112,
     [](const ByteString&) {
         ChildMenuWith("选择技能", kGreen, {"伐木", "采矿", "农夫", "捕鱼", "停止工作"}, ChooseChildWork);
     }},
    {255, 113,
     [](const ByteString&) {
         ShortMenuWith(150, "战斗辅助", kDarkGrey, {"设定捡取物品", "设定补气值", "设定补内力值"},
                       ChooseBattleAssist);
     }},
    {255, 114,
     [](const ByteString&) {
         ShortMenuWith(160, "请选择要转的月数", kDarkGrey, {"1 个月", "3 个月"}, ChooseFeeMonths, false);
     }},
    {255, 116,
     [](const ByteString&) {
         ShortMenuWith(160, "育婴中心", kMagenta, {"探视未成年小孩", "接回小孩", "寄放小孩"},
                       ChooseNurseryAction);
     }},
    {255, 117, FetchChildList},
    {255, 120,
     [](const ByteString&) {
         ShortMenuWith(160, "设定资源归放处", 21, {"小孩身上", "钱庄", "保险箱"},
                       ChooseResourceDestination);
     }},
    {255, 121,
     [](const ByteString&) {
         SmallMenuWith("百纳袋", {"1.存放物品", "2.取出物品"}, ChooseHundredBagAction);
     }},
    {255, 134, TopUpKindMenu},
    {255, 135, TopUpKindMenu},
    {255, 138,
     [](const ByteString&) {
         NoticeMenu(PlayTimeQueries, ChooseTimeQuery);
     }},
};

const Preset* FindPreset(uint8_t cls, uint8_t sub) {
    for (const Preset& p : kPresets)
        if (p.cls == cls && p.sub == sub) return &p;
    return nullptr;
}

}  // namespace class_list_build

// Widths count bytes, so a double-byte character takes two columns. A text of the full width or
// more comes back uncut, and the test keeps the unsigned subtraction from wrapping.
ByteString PadListRight(std::string_view text, std::size_t width) {
    ByteString out(text);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

// The counterpart for numbers: "42" at width 4 gets two spaces in front, and a longer text is
// likewise not cut.
ByteString PadListLeft(std::string_view text, std::size_t width) {
    ByteString out;
    if (text.size() < width) out.assign(width - text.size(), ' ');
    out.append(text);
    return out;
}

ByteString FormatListMoment(double moment) {
    // A NaN would slip through both comparisons, so isfinite is what stops it before the cast to
    // an integer.
    if (!std::isfinite(moment) || moment < -693593.0 || moment >= 2958466.0) throw RangeError("invalid date");
    // Truncation goes toward zero, so -1.25 is day -1 with a fraction of 0.25, which is 06:00:00.
    int64_t day = static_cast<int64_t>(std::trunc(moment));
    // The time of day is the fraction's size whatever the sign, rounded to milliseconds.
    int64_t ms = std::llround(std::fabs(moment - static_cast<double>(day)) * 86'400'000.0);
    // Rounding can reach a full day: 0.999999999 comes to 86,400,000 ms, which would print as
    // 24:00:00. It becomes midnight of day 1 instead; before day 0 the carry goes the other way,
    // so -1.999999999 becomes day -2.
    if (ms >= 86'400'000) {
        ms -= 86'400'000;
        day += moment < 0 ? -1 : 1;
    }
    int64_t year = 0;
    unsigned month = 0, dayOfMonth = 0;
    CivilDateOfDayNumber(day, year, month, dayOfMonth);
    // Whole seconds, with the milliseconds dropped: 45,296 seconds print as 12:34:56.
    const int64_t seconds = ms / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%lld/%u/%u , %02lld:%02lld:%02lld", static_cast<long long>(year), month,
                  dayOfMonth, static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

// True exactly for the pairs that BuildClassListPopup acts on; for the others that function does
// nothing.
bool HasClassListPreset(uint8_t packetClass, uint8_t subCode) {
    return class_list_build::FindPreset(packetClass, subCode) != nullptr;
}

void BuildClassListPopup(uint8_t packetClass, uint8_t subCode, const ByteString& data) {
    if (const class_list_build::Preset* p = class_list_build::FindPreset(packetClass, subCode)) p->build(data);
}

namespace class_list_build {

// What a service tells the list before it opens it: the pill the own character carries,
// which the conversion list leaves out (its line numbers skip it).
struct WindowsServiceListInstance {
    // Holds the last value set until another SetKeptPill call, so a service has to set it before
    // it shows the conversion list.
    int32_t KeptPill = 0;
};

// The procedure behind a map-event service's list, by the name the service gives it.
Proc ServiceChoice(const std::string& choice) {
    if (choice == "OnPillChoice") return ChooseElementPill;
    if (choice == "OnPillConvertChoice") return ChoosePillToConvert;
    if (choice == "OnItemEffectChoice") return ChooseItemEffectQuery;
    if (choice == "OnToolGroupChoice") return ChooseToolGroup;
    if (choice == "OnTianqinChoice") return ChooseTianqinWork;
    if (choice == "OnSeaHqChoice") return ChooseSeaHeadquartersService;
    if (choice == "OnSiegeSideChoice") return ChooseSiegeSide;
    if (choice == "OnConfessionChoice") return ChooseConfessionService;
    return {};  // every list names one of the choices above
}

}  // namespace class_list_build

void InstallListPopupOpeners(NpcServiceWindows& windows) {
    NpcServiceWindows::Opener opener;
    opener.exists = [] { return Mav_Form() != nullptr; };
    opener.open = [](const NpcWindowCall& call) {
        // A known operation that comes without its values fails its own test, falls through to the
        // last one and is ignored there.
        if (call.operation == "ShowEquipmentChoice" && !call.values.empty()) return ShowEquipmentChoice(call.values[0]);
        // The lists of a kind (the raised weapons, the guardian spirits): the list builder's.
        if (call.operation == "BuildListPopup" && !call.values.empty()) {
            // The range is checked before the cast, which would wrap: 256 would turn into kind 0.
            if (call.values[0] < 0 || call.values[0] > 255) return;
            return ListBuilder().BuildListPopup(static_cast<uint8_t>(call.values[0]), call.text);
        }
        // The pill the own character carries, which the conversion list leaves out.
        if (call.operation == "SetKeptPill" && !call.values.empty()) {
            Instance<class_list_build::WindowsServiceListInstance>().KeptPill = call.values[0];
            return;
        }
        // Every caller asks for one of the operations here.
        if (call.operation != "BuildClassListPopup" || call.values.size() < 2) return;
        const int32_t cls = call.values[0], sub = call.values[1];
        // Without this test class 371 would wrap to 115 and open the bounty list.
        if (cls < 0 || cls > 255 || sub < 0 || sub > 255) return;
        BuildClassListPopup(static_cast<uint8_t>(cls), static_cast<uint8_t>(sub), call.text);
    };
    windows.Register("TMav_Form", std::move(opener));
    InstallConfessionBoard(windows);
    // The shared list pop-up shows the NPC services' lists.
    struct ListPopup final : NpcListPopupLinks {
        void Show(const NpcListPopup& p) override {
            // Window takes a C string, so the service's own picture is assigned on the next line.
            TMav_Form& f = class_list_build::Window(p.left, p.top, p.width, p.height, "");
            f.BackPicture = p.picture;
            f.Title = p.title;
            f.LargeTitle = p.bigTitle;
            // kKeep means that the service states no value, and the form's field is left as it is.
            if (p.titleColour != NpcListPopup::kKeep) f.TitleColor = static_cast<uint16_t>(p.titleColour);
            if (p.titleTop != NpcListPopup::kKeep) f.TitleY = Narrow<uint8_t>(p.titleTop);
            if (p.lineColour != NpcListPopup::kKeep) f.LineColor = static_cast<uint16_t>(p.lineColour);
            if (p.lineLeft != NpcListPopup::kKeep) f.LineX = Narrow<uint8_t>(p.lineLeft);
            for (const ByteString& line : p.lines) f.AddListLine(line);
            f.OnChoose = class_list_build::ServiceChoice(p.choice);
            if (p.choice == "OnPillConvertChoice")
                f.PurposeValue = Instance<class_list_build::WindowsServiceListInstance>().KeptPill;
            if (p.choice == "OnToolGroupChoice") {
                f.OnHover = ShowToolGroupItems;
                // Needs the height that Window has set from the service's values, and so comes
                // after it.
                class_list_build::PlaceGetListScrollBar(f);
            }
            f.ShowListPopup(Narrow<uint8_t>(p.mode));
            // Spacing and list top apply to mode 1 only. A spacing of 0 or less leaves the form's
            // own, while the list top is set in any case.
            if (p.mode == 1) {
                if (p.spacing > 0) f.SetLineSpacing(Narrow<uint8_t>(p.spacing));
                f.SetListTop(Narrow<int16_t>(p.listTop));
            }
        }
    };
    // Static because its address is handed over on the next line, and the object must still exist
    // when a service shows a list after this function has returned.
    static ListPopup listPopup;
    windows.RegisterListPopup(&listPopup);
}

}  // namespace qc
