/*
 * Turns answers and clicks of the player into server requests for item look-ups, fights, art
 * records and self-challenges, and answers a few tests on the own role. Input is checked first, so
 * a refused case returns before anything is sent. Values that later steps need, such as the
 * looked-up name or the art kind, are left on the command panel. Look-up names also go into a text
 * file, newest first.
 */
#include "windows/command_battle_starts.h"

#include <array>
#include <fstream>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/random.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "net/out_code_152.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "scene/fight_place.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "windows/command_target_picks.h"
#include "windows/mav_buildwugon.h"
#include "world/npcs.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr const char* kHistoryFile = "prlfile\\LookUpItem.txt";

void LookUpNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Without a sender the request is dropped silently, yet ItemLookUpAnswer still keeps the name and
// the history line.
void SendLookUp(uint16_t itemId) {
    ByteWriter w;
    w.UInt16(itemId);
    if (MsgSender() != nullptr) SendCommonRequest(*MsgSender(), 17, 0, w.Take(), 0);
}

// Cuts bytes 0 to 32 at both ends. The unsigned casts matter: with a signed char, bytes of Chinese
// text would be negative and count as blanks.
ByteString Trimmed(const ByteString& text) {
    size_t a = 0, b = text.size();
    while (a < b && static_cast<unsigned char>(text[a]) <= 32) ++a;
    while (b > a && static_cast<unsigned char>(text[b - 1]) <= 32) --b;
    return text.substr(a, b - a);
}

// Folds only A to Z, byte by byte; other bytes must match exactly.
bool SameIgnoringCase(const ByteString& a, const ByteString& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        const auto lx = x >= 'A' && x <= 'Z' ? x + 32 : x, ly = y >= 'A' && y <= 'Z' ? y + 32 : y;
        if (lx != ly) return false;
    }
    return true;
}

bool Untradable(uint8_t tradeClass) {
    return tradeClass == 4 || tradeClass == 5 || tradeClass == 8 || tradeClass == 9 || tradeClass == 12;
}

}  // namespace

// Exact, case-sensitive match that returns the first row found, or -1. The row at ItemCount()
// itself is searched too, with the table size as the hard limit. An empty text would match a
// nameless row, so callers rule it out first.
int32_t FindItemIndexByName(const ByteString& text) {
    const int32_t count = ItemCount();
    for (int32_t i = 0; i <= count && i < kItemTableSize; ++i)
        if (ByteString(ItemTable()[static_cast<size_t>(i)].Name.Str()) == text) return i;
    return -1;
}

// A missing or unreadable file gives an empty list. Both "\n" and "\r\n" end a line, and a final
// line break adds no empty entry: "a\r\nb\r\n" gives "a" and "b".
std::vector<ByteString> ReadItemLookUps() {
    std::vector<ByteString> lines;
    const auto path = ClientPath(kHistoryFile);
    const auto bytes = path ? platform::ReadWholeFile(*path) : std::nullopt;
    if (!bytes) return lines;
    size_t at = 0;
    while (at < bytes->size()) {
        size_t end = bytes->find('\n', at);
        if (end == std::string::npos) end = bytes->size();
        ByteString line = bytes->substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(CutToBytes(line, kLookUpLineBytes));
        at = end + 1;
    }
    return lines;
}

// The old lines must be read before the file is opened, because opening truncates it. A name
// already listed, in whatever letter case, leaves the file and its order unchanged.
void SaveItemLookUp(const ByteString& name) {
    const std::vector<ByteString> kept = ReadItemLookUps();
    for (const ByteString& line : kept)
        if (SameIgnoringCase(line, name)) return;
    const auto path = ClientPath(kHistoryFile);
    if (!path) return;
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    out << name << "\r\n";
    for (const ByteString& line : kept) out << line << "\r\n";
}

// A "0", even with blanks around it, asks for id 0 and skips the table, the panel name and the
// history. Other text is matched untrimmed, and unknown or untradable items only give a note.
void ItemLookUpAnswer(bool confirmed, const ByteString& text) {
    if (!confirmed || text.empty()) return;
    if (Trimmed(text) == "0") return SendLookUp(0);
    const int32_t index = FindItemIndexByName(text);
    if (index < 0) return LookUpNote("无此物品");
    const ItemRd& record = ItemTable()[static_cast<size_t>(index)];
    if (Untradable(record.TradeClass)) return LookUpNote("所查询的物品是不可拍卖的");
    CommandPanel().LookUpName = text;
    SendLookUp(record.Id);
    SaveItemLookUp(text);
}

// ---- battle starts, answers and tests ------------------------------------------------------

namespace {

// Minimum values for one set; reaching a value exactly is enough.
struct OwnArtRow {
    int64_t combat, inner, fame, martial, comprehension, learn;
};
constexpr std::array<OwnArtRow, 3> kOwnArtRows{{{5000000, 60, 2000, 2000, 45, 65200},
                                                {10000000, 80, 5000, 5000, 50, 65200},
                                                {20000000, 100, 10000, 10000, 55, 65200}}};

void BsStopOwnAvatar() {
    if (ManManager() == nullptr) return;
    if (Tqo_Man* own = ManManager()->OwnAvatar()) own->StopWalking();
}

}  // namespace

// The early returns come before the avatar is stopped and the cursor action cancelled, so an
// attack that cannot start leaves both as they were.
void AttackSectEnemy() {
    if (ManManager() == nullptr) return;
    const Tqo_Man* enemy = ManManager()->GetMan(CommandPanel().EnemyIndex);
    if (enemy == nullptr) return;
    const int32_t target = enemy->GetAttackTargetId();
    if (!ManManager()->CanReach(target)) return;
    BsStopOwnAvatar();
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
    // The four battle parameters are the request kind, options A and B and side flag 1.
    SendFightRequest(FillFightPlace(target, 1, 1, 0, 7, 0), 0, 0);
}

// Ids below 10000 are dropped before the avatar is stopped.
void AttackJailGuard(int32_t guardId, uint16_t value) {
    if (guardId < 10000) return;
    BsStopOwnAvatar();
    SendFightRequest(FillFightPlace(guardId, 1, 0, 0, 1, 0), 0, value);
}

void AttackJailGuard() {
    Tqo_Element* hovered = MenuHandler() != nullptr ? MenuHandler()->Hovered : nullptr;
    const Tqo_NPC* guard = NpcManager() != nullptr ? NpcManager()->AsHeldNpc(hovered) : nullptr;
    // Only an NPC carries the id and value word the guard fight needs.
    if (guard == nullptr) return;
    // The cast keeps the low 16 bits of Number: 65537 would go out as 1.
    AttackJailGuard(guard->NpcId, static_cast<uint16_t>(guard->Number));
}

void RecordArtAnswer(bool confirmed) {
    if (confirmed && MsgSender() != nullptr) SendMiscRequest(*MsgSender(), 5, "");
}

// The kinds do not follow the order of the numbers: 1 gives 14 but 2 gives 12. An unlisted number
// gives 0.
uint8_t SelfCreatedArtKindOf(int32_t number) {
    switch (number) {
        case 0: return 11;
        case 1: return 14;
        case 2: return 12;
        case 3: return 15;
        case 4: return 13;
        case 11: return 18;
        default: return 0;
    }
}

// Refusing sends request 10 and closes the window. Accepting stores the art kind even without a
// sender, then sends the chosen number as one byte, followed by the action with a freshly drawn
// random value. The pending mark is set only after both went out.
void SelfChallengeAnswer(bool confirmed, int32_t number) {
    if (!confirmed) {
        if (MsgSender() != nullptr) SendLanternRequest(*MsgSender(), 10, "");
        if (Mav_MainWugon() != nullptr) Mav_MainWugon()->Close();
        return;
    }
    CommandPanel().SelfCreatedArtKind = SelfCreatedArtKindOf(number);
    if (MsgSender() == nullptr) return;
    SendLanternRequest(*MsgSender(), 13, ByteString(1, static_cast<char>(static_cast<uint8_t>(number))));
    ActionValues v;
    v.target = 0;
    v.p2 = 1;
    v.p3 = 1, v.p4 = 0, v.p5 = 9, v.p6 = 1, v.p7 = 3;
    v.p8 = 11002;
    v.p9 = Context().Random().Next(65536);
    SendAction(*MsgSender(), v);
    if (SceneCtrl() != nullptr) SceneCtrl()->SelfChallengePending = true;
}

// Returns the first requirement that fails, in the order of the row's fields, or code 0 when all
// are met. The second value is the role's own figure for codes 1, 3 and 4, otherwise the set. With
// set 2, Attr43 at 10000000 and Skills[5] at level 79, the result is {2, 2}. Without a role it is
// {1, 0}.
OwnArtCheck CheckOwnArtRequirements(int set) {
    const OwnArtRow& row = At(kOwnArtRows, set - 1);
    const Tqo_Role* r = OwnRole();
    if (r == nullptr) return {1, 0};
    if (int64_t{r->Attr43} < row.combat) return {1, int64_t{r->Attr43}};
    if (int64_t{r->Skills[5].Level} < row.inner) return {2, set};
    if (int64_t{r->Attr61} < row.fame) return {3, int64_t{r->Attr61}};
    if (int64_t{r->Attr68} < row.martial) return {4, int64_t{r->Attr68}};
    if (int64_t{r->Attr32} < row.comprehension) return {5, set};
    if (int64_t{r->StudyPoints} < row.learn) return {6, set};
    return {0, set};
}

// Takes the codes of CheckOwnArtRequirements; code 0 has an empty text.
const char* OwnArtRequirementText(int code) {
    static constexpr const char* kTexts[] = {"", "实战经验不足", "基本内功不足", "名声不足",
                                             "江湖历练不足", "悟性不足", "学习点数不足"};
    return kTexts[CheckIndex(code, 7)];
}

// Item kinds 1 to 5 become 11 to 15; other kinds give 0.
int GetWeaponSkillKind(uint16_t itemId) {
    const uint8_t kind = ItemRecordOfId(itemId).Kind;
    return kind >= 1 && kind <= 5 ? 10 + kind : 0;
}

// Looks through bag 3 only, and one matching entry is enough; without a role the answer is false.
bool CarriesWeddingCard() {
    if (OwnRole() == nullptr) return false;
    const TRoleBag& bag = OwnRole()->Bag(3);
    for (const TRoleItem& e : bag.Places)
        if (e.Id() == 40386) return true;
    return false;
}

}  // namespace qc
