/*
 * Turns a list kind and its payload into the title, lines and choice callback of one shared pop-up
 * form. BuildListPopup passes some kinds to builders of their own; the others start with Begin,
 * add their lines and show the form at the end. TextList and ValueList1 carry the data a choice
 * needs beside the visible text, so where they run along with the lines they must grow in step.
 * Payloads are read front to back through a view that the Take functions shorten, and a field that
 * is cut short raises an error before the list is shown.
 */
#include "features/growth/list_builder.h"

#include <array>
#include <string>

#include "core/client_context.h"
#include "base/errors.h"
#include "net/qo_comm.h"
#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/events/server_event.h"
#include "features/growth/list_common.h"
#include "features/growth/list_own_kinds.h"
#include "platform/files.h"
#include "scene/qo_scenectrl.h"
#include "windows/list_boxes.h"
#include "windows/list_exchange.h"
#include "windows/list_growth.h"
#include "windows/list_orgs.h"
#include "windows/list_places.h"
#include "windows/list_rewards.h"
#include "windows/mav_form.h"

namespace qc {

// Empty without a connection; ServerLines then marks no entry as the current server.
ByteString CurrentServerKey() { return Commute() != nullptr ? ByteString(Commute()->PeerAddress()) : ByteString(); }

namespace listbuild {

// Common steps 1 and 2: the shape (which resets the pop-up), background, title, line
// colour and offset.
TMav_Form& Begin(const ListShape& s, const ByteString& title, bool big, int32_t lineLeft) {
    // Used without a test for null, so the form must exist; BuildListPopup makes sure with
    // Required before its cases run.
    TMav_Form& f = *Mav_Form();
    // Stays ahead of the other settings, which the reset would otherwise wipe out.
    f.SetBounds(s.left, s.top, s.width, s.height);
    f.BackPicture = s.picture;
    f.Title = title;
    f.TitleColor = 31;
    f.LargeTitle = big;
    f.LineColor = kGrey;
    // The offset is held in one byte, so it must lie in 0 to 255.
    f.LineX = Narrow<uint8_t>(lineLeft);
    return f;
}

// Belongs after Begin, since Begin resets the pop-up.
void Header(TMav_Form& f, const ByteString& text, int32_t left) {
    f.Header = text;
    f.HeaderColor = kRed;
    f.HeaderX = Narrow<uint8_t>(left);
}

// A payload as a decimal number (a conversion error otherwise).
int32_t DecimalOf(std::string_view text) {
    // Takes one optional sign and then digits only; an empty text, a lone sign or a blank raises
    // the error.
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) i = 1;
    if (i >= text.size()) throw PlainError("'" + std::string(text) + "' is not a valid integer value");
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') throw PlainError("not a valid integer value");
        v = v * 10 + (text[i] - '0');
        // The bound is one above the largest positive value so that -2147483648 can pass. Testing
        // after each digit also keeps v from overflowing on a long text.
        if (v > 2147483648LL) throw PlainError("not a valid integer value");
    }
    v = negative ? -v : v;
    // Only 2147483648 without a minus can still be too large here.
    if (v > 2147483647LL) throw PlainError("not a valid integer value");
    return static_cast<int32_t>(v);
}

ByteString ItemNameOrEmpty(uint16_t id) {
    // Index 0 means that the table has no such id; the name is left empty instead of being taken
    // from a record.
    if (ItemIndexOfId(id) == 0) return {};
    return ItemRecordOfId(id).Name.Str();
}

// Left-aligned in `width` bytes ("%-Ns").
ByteString PadRight(const ByteString& text, size_t width) {
    // Counts bytes, not characters, and does not cut: "X:120" gains three blanks at width 8, while
    // a longer text pushes the next column to the right.
    return text.size() >= width ? text : text + ByteString(width - text.size(), ' ');
}

}  // namespace listbuild

namespace {

using namespace listbuild;

// Removes the byte from the caller's view, so the order of the calls is the order of the fields.
uint8_t TakeByte(std::string_view& p) {
    if (p.empty()) throw RangeError("list payload too short");
    const auto b = static_cast<uint8_t>(p[0]);
    p.remove_prefix(1);
    return b;
}
uint16_t TakeWord(std::string_view& p) {
    // The low byte is taken in a statement of its own, because two calls within one expression
    // have no fixed order. Bytes 232 and 3 give 1000.
    const uint8_t lo = TakeByte(p);
    return static_cast<uint16_t>(lo | (TakeByte(p) << 8));
}

// Reads one pair of bytes per label and appends it as "first/second", so the payload must hold 2 *
// n bytes. The view is a copy; the caller's own does not move.
void CountedLines(TMav_Form& f, std::string_view p, const char* const* labels, int n, const char* last,
                  bool disable) {
    for (int k = 0; k < n; ++k) {
        const uint8_t first = TakeByte(p);
        const uint8_t second = TakeByte(p);
        f.AddListLine(ByteString(labels[k]) + std::to_string(first) + "/" + std::to_string(second));
        // With `disable` set, a line at 3/3 is disabled and one at 2/3 is not. The closing line
        // has no counter and stays open.
        if (disable && first >= second) {
            f.DisableLines = true;
            f.DisabledLine[static_cast<size_t>(k)] = true;  // line k + 1
        }
    }
    f.AddListLine(last);
}

void MemoryLines(TMav_Form& f, std::string_view p) {
    // The field areas' map numbers, named by the field-area names in this order.
    static constexpr int kAreaMaps[] = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 9151, 9350, 9351, 9352};
    // Joined once, on the first call, purely by position: the tenth name belongs to map 9151. A
    // map added to the table needs its name at the same place.
    static const auto kPlaces = [] {
        std::array<std::pair<int, const char*>, std::size(kAreaMaps)> places{};
        for (size_t i = 0; i < places.size(); ++i) places[i] = {kAreaMaps[i], FieldAreaNames.items[i].data()};
        return places;
    }();
    for (int n = 1; !p.empty(); ++n) {
        // A place takes six bytes, map, x and y; a tail that is shorter raises the range error.
        const uint16_t map = TakeWord(p);
        const uint16_t x = TakeWord(p);
        const uint16_t y = TakeWord(p);
        ByteString place;
        for (const auto& [id, name] : kPlaces)
            if (id == map) place = name;
        // Maps outside the table are named by the scene controller. Map 0 is not looked up and
        // ends as a line without a record.
        if (place.empty() && map != 0) place = Tqo_SceneCtrl::GetPlaceName(map);
        if (place.empty()) {
            f.AddListLine(std::to_string(n) + "." + "无纪录");
            // Nameless places also get a line and the value 0, so that line n still belongs to
            // entry n of ValueList1.
            f.ValueList1.push_back(0);
        } else {
            f.AddListLine(PadRight(std::to_string(n) + "." + place, 14) + PadRight("X:" + std::to_string(x), 8) +
                          PadRight("Y:" + std::to_string(y), 8));
            f.ValueList1.push_back(map);
        }
    }
}

void UsageLines(TMav_Form& f, std::string_view p) {
    // The division drops an incomplete record at the end: 10 bytes give 2 lines, and the reads
    // below cannot run short.
    const size_t n = p.size() / 4;
    for (size_t k = 0; k < n; ++k) {
        const uint16_t id = TakeWord(p);
        const uint8_t used = TakeByte(p);
        const uint8_t allowed = TakeByte(p);
        // An allowance of 0 is shown as "N", so 3 uses read "3/N"; with an allowance of 5 they
        // read "3/5".
        f.AddListLine("  " + PadRight(ItemNameOrEmpty(id), 26) + std::to_string(used) +
                      (allowed == 0 ? ByteString("/N") : "/" + std::to_string(allowed)));
    }
}

// False when the server list cannot be read: no list is shown then.
bool ServerLines(TMav_Form& f) {
    std::vector<ServerListEntry> entries;
    if (!LoadServerList(entries)) return false;
    const ByteString connected = CurrentServerKey();
    for (const auto& e : entries) {
        // Skipped before anything is added, so the line, its address and its mark keep the same
        // position.
        if (e.Name.empty()) continue;
        // Without the test for empty, entries that have no address would count as current while
        // there is no connection.
        const bool current = !connected.empty() && e.Key == connected;
        f.AddListLine(current ? e.Name + " (※目前)" : e.Name);
        // The choice reads the address and whether it is this server's beside the line.
        f.TextList.push_back(e.Key);
        f.ValueList1.push_back(current ? 1 : 0);
    }
    return true;
}

}  // namespace

// Makes a payload of 73 bytes: the letter "s" and 18 entries of four bytes each.
ByteString BuildPrizeBoard() {
    static constexpr uint16_t kPrizes[10] = {37269, 37270, 37271, 37272, 37273, 37274, 37275, 37276, 37510, 37511};
    RandomSource& rnd = Context().Random();
    std::array<int32_t, 18> numbers{};
    // The first ten fields take each prize once, so none is missing from the board; the other
    // eight are random repeats.
    for (int i = 0; i < 10; ++i) numbers[static_cast<size_t>(i)] = i + 1;
    for (int i = 10; i < 18; ++i) numbers[static_cast<size_t>(i)] = rnd.Next(10) + 1;
    // Ten swaps mix the fields only in part, and a swap may pick the same field twice. Swapping
    // cannot lose a prize, as drawing the numbers anew could.
    for (int k = 0; k < 10; ++k) {
        const auto a = static_cast<size_t>(rnd.Next(18));
        const auto b = static_cast<size_t>(rnd.Next(18));
        std::swap(numbers[a], numbers[b]);
    }
    ByteString payload = "s";
    for (int32_t n : numbers) {
        // The numbers run from 1 and the table from 0. The id is sent low byte first, so prize
        // 37269 becomes the bytes 1, 149, 145, 1.
        const uint16_t id = kPrizes[n - 1];
        payload += static_cast<char>(1);
        payload += static_cast<char>(id & 0xFF);
        payload += static_cast<char>(id >> 8);
        payload += static_cast<char>(1);
    }
    return payload;
}


bool LoadServerList(std::vector<ServerListEntry>& entries) {
    // Cleared before the file is looked for, so a failed load leaves no servers from an earlier
    // call.
    entries.clear();
    const auto path = DataPath("server.ini");
    const std::optional<std::string> text = path ? platform::ReadWholeFile(*path) : std::nullopt;
    if (!text) {
        // A missing list shows why the pop-up is empty.
        Context().MessageLog().AddNote("server.ini Not Found", 0);
        return false;
    }
    ForEachTextLine(*text, [&](std::string_view line) {
        // This leaves only the callback; the remaining lines are still walked through. Lines
        // without a name count towards the 100 too.
        if (entries.size() >= 100) return;  // at most 100 servers; later lines are left out
        ServerListEntry e;
        // A line reads as name, star, address, with anything after a second star ignored: "A*B*C"
        // gives A and B. Without a star the whole line is the name and the address stays empty.
        const size_t star = line.find('*');
        e.Name = ByteString(line.substr(0, star));
        if (star != std::string_view::npos) {
            const std::string_view rest = line.substr(star + 1);
            e.Key = ByteString(rest.substr(0, rest.find('*')));
        }
        entries.push_back(std::move(e));
    });
    return true;
}

void BuildListPopup(uint8_t kind, const ByteString& payload) {
    if (kind == 0 || kind == 30 || kind == 31 || kind > 46) return;  // 30 runs the build again as 31
    // Asked before the shared form is touched; true means that the kind has been dealt with.
    if (BuildOwnCharacterList(kind, payload)) return;
    if (kind == 21) {
        ShowMaterialStoreList();  // the raw materials the own character carries
        return;
    }
    if (kind == 44) {
        HandleServerEvent(BuildPrizeBoard());  // as if the server had sent sub-code 115
        return;
    }
    // The kinds above leave before this test; from here on Begin needs the form.
    Required(Mav_Form());
    std::string_view p = payload;
    uint8_t mode = 1;
    TMav_Form* fp = nullptr;
    switch (kind) {
        case 1: {
            static const char* const kLabels[] = {"1.任督丹              ", "2.生日祝福            ",
                                                  "3.属性提升            ", "4.气血涌现            ",
                                                  "5.浴火重生            "};
            TMav_Form& f = Begin(kShapeA, "宝藏      剩余次数/总数", false, 50);
            f.OnChoose = ChooseTreasureReward;
            CountedLines(f, p, kLabels, 5, "6.随机财富           不 限", true);
            fp = &f;
            break;
        }
        case 2: {
            static const char* const kLevels[] = {"一", "二", "三", "四", "五", "六"};
            static const auto kNotes = TextPointers(ExperienceGradeLabels);
            TMav_Form& f = Begin(kShapeA, "请选择练功木偶", false, 30);
            // Set before the payload is converted: if DecimalOf throws, no value from an earlier
            // list is left behind. Kinds 4, 11 and 25 do the same.
            f.PurposeValue = -1;
            f.OnChoose = ChoosePracticeDummy;
            f.PurposeValue = DecimalOf(p);
            for (int k = 0; k < 6; ++k)
                f.AddListLine(ByteString(kLevels[k]) + "级" + "练功木偶" + "  (" + kNotes[k] + ")");
            fp = &f;
            break;
        }
        case 3: {
            static constexpr uint16_t kPrizeItems[] = {11176, 14091, 12177, 13101, 18116,
                                                       15115, 27173, 25082, 20085, 22093};
            TMav_Form& f = Begin(kShapeB, "请选择要兑换的奖品", false, 30);
            f.OnChoose = ChoosePrize;
            for (uint16_t id : kPrizeItems) f.AddListLine(ItemNameOrEmpty(id));
            fp = &f;
            break;
        }
        case 4:
        case 26: {
            TMav_Form& f = Begin(kShapeC, "请选择要兑换的奖品", false, 30);
            // Both kinds offer the same two items, but only kind 4 carries a number for its
            // callback.
            if (kind == 4) {
                f.PurposeValue = -1;
                f.OnChoose = ChooseBonusPrize;
                f.PurposeValue = DecimalOf(p);
            } else {
                f.OnChoose = ChooseTitlePrize;
            }
            for (uint16_t id : {uint16_t{58591}, uint16_t{58592}}) f.AddListLine(ItemNameOrEmpty(id));
            fp = &f;
            break;
        }
        case 5: {
            static const auto kKinds = TextPointers(WeaponCraftMenu);
            TMav_Form& f = Begin(kShapeA, "请选择武器类别", false, 50);
            f.OnChoose = ChooseWeaponKind;
            for (int k = 0; k < 6; ++k) f.AddListLine(std::to_string(k + 1) + "." + kKinds[k]);
            fp = &f;
            break;
        }
        case 8: {
            TMav_Form& f = Begin(kShapeC, "凌波微步", true, 30);
            f.OnChoose = ChooseStepArtUse;
            for (const char* line : {"加速行走", "记忆此地", "选择欲前往的记忆点"}) f.AddListLine(line);
            // The whole payload is kept as a single entry for the callback, not one entry per
            // line.
            f.TextList.push_back(payload);
            fp = &f;
            break;
        }
        case 9: {
            // Taken before Begin, so an empty payload throws while the form is still unchanged. 2
            // stands for remembering a place and 3 for going to one; other values get neither
            // title nor callback.
            const uint8_t first = TakeByte(p);
            TMav_Form& f = Begin(kShapeB, first == 2 ? "记忆此地" : first == 3 ? "前往此记忆点" : "", true, 30);
            if (first == 2) f.OnChoose = ChoosePlaceToRemember;
            if (first == 3) f.OnChoose = ChoosePlaceToGo;
            MemoryLines(f, p);
            fp = &f;
            break;
        }
        case 11: {
            static const auto kServices = TextPointers(PetServiceMenu);
            TMav_Form& f = Begin(kShapeB, "Ｑ宝商人呼叫卷", false, 30);
            f.PurposeValue = -1;
            f.OnChoose = ChooseQTreasureService;
            // Two numbers are parted by "@": "5@12" shows 5 uses left and keeps 12 for the
            // callback. Without the sign the payload is refused.
            const size_t at = p.find('@');
            if (at == std::string_view::npos) throw PlainError("not a valid integer value");
            const int32_t uses = DecimalOf(p.substr(0, at));
            f.PurposeValue = DecimalOf(p.substr(at + 1));
            Header(f, "剩余使用次数:" + std::to_string(uses), 146);
            f.HeaderY = 50;
            for (const char* s : kServices) f.AddListLine(s);
            fp = &f;
            break;
        }
        case 12: {
            TMav_Form& f = Begin(kShapeC, "更改外号及名称", true, 20);
            f.OnChoose = ChooseRenameKind;
            f.AddListLine("1.更改外号");
            f.AddListLine("2.更改名称(需扣除游戏点数100点)");
            fp = &f;
            break;
        }
        case 13: {
            TMav_Form& f = Begin(kShapeE, "虚拟物品兑换", false, 50);
            Header(f, "物品名称             所需点数       剩余数量", 54);
            f.OnChoose = ChooseExchangeItem;
            f.OnHover = ShowLineItemTip;
            f.StoredPayload = payload;
            f.PurposeTexts[0][0] = payload;
            f.ListStyle = 2;
            f.SelectedTab = 1;
            FillExchangeTab(1);  // as the click on the first tab does
            f.ShowListPopup(2);
            f.ListStyle = 2;  // showing reset it
            // The list has been shown already; leaving by break would show it a second time.
            return;
        }
        case 14: {
            TMav_Form& f = Begin(kShapeF, "请选取所要「开除」的帮众", true, 30);
            f.TitleColor = kGrey;
            f.TitleY = 24;
            f.LineColor = 31;
            f.CloseOnChoose = false;
            f.OnChoose = ChooseMemberToExpel;
            while (!p.empty()) {
                const uint8_t rank = TakeByte(p);
                const uint8_t len = TakeByte(p);
                // Tested by hand because substr would quietly return a shorter name instead of
                // failing.
                if (p.size() < len) throw RangeError("member name cut short");
                const ByteString name(p.substr(0, len));
                p.remove_prefix(len);
                f.AddListLine("第" + std::to_string(rank) + "位阶" + "  " + name);
                // The bare name is kept beside the line, whose text also carries the rank.
                f.TextList.push_back(name);
            }
            mode = 2;
            fp = &f;
            break;
        }
        case 15: {
            static const char* const kLabels[] = {"1.人物三转            ", "2.属性提升            "};
            TMav_Form& f = Begin(kShapeA, "宝藏      使用次数/总数", false, 50);
            f.OnChoose = ChooseTreasureUse;
            // Two labels need four bytes. The counts are only displayed here and do not disable a
            // line.
            CountedLines(f, p, kLabels, 2, "3.随机财富           不 限", false);
            fp = &f;
            break;
        }
        case 16: {
            TMav_Form& f = Begin(kShapeA, "沧岚戳戳乐", true, 20);
            Header(f, "请选择「戳戳乐」的「头奖」物品", 50);
            f.OnChoose = ChoosePokePrize;
            for (int n = 1; !p.empty(); ++n) {
                // Four bytes per prize, the item id and then the points; the id is kept in
                // ValueList1 at the line's position.
                const uint16_t id = TakeWord(p);
                const uint16_t points = TakeWord(p);
                const ByteString name = ItemNameOrEmpty(id);
                f.AddListLine(std::to_string(n) + "." + name + " (" + "「每格」所需点数:" + std::to_string(points) + "点" +
                              ")");
                f.TextList.push_back(name);
                f.ValueList1.push_back(id);
            }
            mode = 2;
            fp = &f;
            break;
        }
        case 17: {
            TMav_Form& f = Begin(kShapeC, "请选择欲前往岛屿", true, 30);
            f.OnChoose = ChooseIsland;
            for (std::string_view s : IslandNames) f.AddListLine(ByteString(s));
            fp = &f;
            break;
        }
        case 18: {
            TMav_Form& f = Begin(kShapeD, "转伺服器", true, 20);
            Header(f, "请选择即将「移民」到哪台伺服器", 16);
            f.OnChoose = ChooseTargetServer;
            // Leaves without showing the form, which has been reset and titled by then.
            if (!ServerLines(f)) return;
            mode = 2;
            fp = &f;
            break;
        }
        case 19:
        case 46: {
            TMav_Form& f = Begin(kShapeA, kind == 19 ? "特殊物品使用纪录" : "特殊物品领取纪录", true, 20);
            Header(f, kind == 19 ? "物品名               已用/可用" : "物品名              已领取/可领取", 50);
            UsageLines(f, p);
            mode = 2;
            fp = &f;
            break;
        }
        case 20: {
            TMav_Form& f = Begin(kShapeB, "队伍成员", true, 30);
            // Names stand in fields of 16 bytes and end at the first null. A name that fills its
            // field has none and is taken whole; a shorter last field is accepted too.
            for (size_t at = 0; at < p.size(); at += 16) {
                const std::string_view chunk = p.substr(at, 16);
                f.AddListLine(ByteString(chunk.substr(0, chunk.find('\0'))));
            }
            fp = &f;
            break;
        }
        case 22: {
            TMav_Form& f = Begin(kShapeC, "原料储藏箱", true, 20);
            f.OnChoose = ChooseMaterialStoreAction;
            f.AddListLine("1.存入");
            f.AddListLine("2.领取");
            fp = &f;
            break;
        }
        case 25: {
            static const auto kBoxes = TextPointers(StorageBoxNames);
            TMav_Form& f = Begin(kShapeC, "", true, 20);
            f.PurposeValue = -1;
            f.OnChoose = ChooseStorageBoxAction;
            // Subtracted in 64 bits, since a very negative number would overflow 32. 37122 to
            // 37124 become boxes 0 to 2.
            const int64_t box = int64_t{DecimalOf(p)} - 37122;
            // Must come before the title is looked up, because the box is the index into the three
            // names.
            if (box < 0 || box > 2) throw RangeError("storage box outside 37122..37124");
            f.PurposeValue = static_cast<int32_t>(box);
            f.Title = kBoxes[box];
            for (const char* s : {"1.领取", "2.存入", "3.离开"}) f.AddListLine(s);
            fp = &f;
            break;
        }
        default:
            // Kinds without a case end here and leave the form as it was.
            return;
    }
    // Each case that ends in break has set fp; the others have returned before this point.
    fp->ShowListPopup(mode);
}

}  // namespace qc
