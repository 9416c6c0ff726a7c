/*
 * Applies the battle messages about objects lying on cells, combo moves, refused uses and map
 * marks to the fight record. HandleFightPacket calls each handler with the payload after the code
 * byte and catches what it raises, so a handler ends at the first byte or cell out of range and
 * keeps what it wrote before. Placed and taken objects change the grid cell and are passed on
 * through RuleLinks, while pick-ups and refusals become notes in the message log. Messages that
 * concern a fighter touch side 1 only.
 */
#include "battle/link/cell_object_messages.h"

#include <algorithm>

#include "battle/link/battle_packers.h"
#include "battle/link/battle_receiver.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/rule_links.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "kungfu/vy_kfmanager.h"

namespace qc {

namespace {

// The first present side-1 fighter of 0 .. Side1Count - 1 with the id; -1 when none
// (side-2 ids are never found).
int32_t CellMessageSide1Slot(TJq_Fight& f, int32_t id) {
    // Ids from 100,000,000 up belong to side 2, whose slot comes from the id itself, so no search
    // is made for them.
    if (id >= 100000000) return -1;
    const int32_t n = std::min<int32_t>(f.Side1Count, TJq_Fight::kSideSlots);
    for (int32_t s = 0; s < n; ++s)
        if (f.S1(s).Present && f.S1(s).FighterId == id) return s;
    return -1;
}

bool CellIsGuardianToken(uint16_t item) { return (item >= 40421 && item <= 40425) || (item >= 33731 && item <= 33733); }

void CellNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

}  // namespace

// ---- 228 ---------------------------------------------------------------------------------

void HandleCellObjects(TJq_Fight& f, const FightPayload& p) {
    // Entries are 4 bytes: row, column, 16-bit item. The division drops an incomplete tail, so 11
    // bytes give two entries.
    const int64_t n = p.Length() / 4;
    for (int64_t k = 0; k < n; ++k) {
        const int64_t b = 1 + 4 * k;
        const uint8_t row = p.Byte(b), column = p.Byte(b + 1);
        const uint16_t item = p.UInt16(b + 2);
        // The cell and the item record are both fetched before the first write, so an entry that
        // raises here leaves its cell as it was.
        GridCell& c = f.Cell(column, row);
        const uint8_t tag = ItemRecordOfId(item).MaxUses;
        c.ObjectId = item;
        c.ObjectTag = tag;
        RuleLinks().OnCellObjectPlaced(f, row, column);
    }
    f.CellObjectsChanged = 1;
}

// ---- 229 ---------------------------------------------------------------------------------

void HandleComboMove(TJq_Fight& f, const FightPayload& p) {
    const int32_t slot = CellMessageSide1Slot(f, p.Int32(1));
    if (slot < 0) return;
    if (KFManager() && !KFManager()->CooperateLight) KFManager()->PrepareCooperateLight(0);
    Human& h = f.S1(slot);
    // The 16-bit art number becomes a move number ending in 01: 305 gives 30501. The largest,
    // 6553501, still fits 32 bits.
    const int32_t move = int32_t{p.UInt16(5)} * 100 + 1;
    // Both bytes are read before the fighter is written, since a missing one raises and would
    // otherwise leave a half-set combo.
    const uint8_t v1 = p.Byte(7), v2 = p.Byte(8);
    h.ComboMove = move;
    h.ComboMoveName = KFManager() ? KFManager()->GetArtName(move, 0) : ByteString{};
    h.ComboValue1 = v1;
    h.ComboValue2 = v2;
}

// ---- 232 ---------------------------------------------------------------------------------

void HandleObjectPickedUp(TJq_Fight& f, const FightPayload& p) {
    const int32_t id = p.Int32(1);
    const int32_t slot = CellMessageSide1Slot(f, id);
    if (slot < 0) return;
    const uint8_t row = p.Byte(5), column = p.Byte(6);
    GridCell& c = f.Cell(column, row);
    // The item's record is looked up only for a text that names it.
    auto itemText = [&c] { return CutText(ByteString("捡到") + ItemRecordOfId(c.ObjectId).Name.Str(), 68); };
    // In fight kinds 11 and 13 a pick-up by any side-1 fighter found is noted; in other kinds only
    // one by the fighter in slot 0.
    if (f.FightKind == 11 || f.FightKind == 13) {
        if (CellIsGuardianToken(c.ObjectId))
            CellNote(CutText(f.S1(slot).Name + " " + ByteString("捡到") + " 守护神", 32));
        else
            CellNote(itemText());
    } else if (f.S1(0).FighterId == id) {
        CellNote(itemText());
    }
    // The link is told, and the note above written, while the cell still holds the object;
    // clearing ObjectId first would lose which item was taken.
    RuleLinks().OnCellObjectTaken(f, row, column);
    c.ObjectId = 0;
    c.ObjectExtra = 0;
}

// ---- 246 ---------------------------------------------------------------------------------

void HandleUseRefused(TJq_Fight& f, const FightPayload& p) {
    static const char* const kReasons[] = {"精不足,无法使用", "气不足,无法使用", "神不足,无法使用", "内力不足,无法使用", "使用药品失败"};
    const uint8_t reason = p.Byte(1);
    // Reasons count from 1, so reason 3 takes kReasons[2]; 0 or anything above 5 writes no note.
    if (reason >= 1 && reason <= 5) CellNote(ByteString(kReasons[reason - 1]));
    // Cancels the flag HandleFightPacket raised just before this call.
    f.DisplayListDirty = 0;
}

// ---- 210 ---------------------------------------------------------------------------------

void HandleMapMarks(TJq_Fight& f, const FightPayload& p) {
    const uint8_t sub = p.Byte(1);
    // The fields after the sub-code, counted from 1 again.
    const int64_t length = p.Length() - 1;
    // Shifts past the sub-code: byte(1) is payload position 2. Cases 4 and 5 read p directly and
    // count the sub-code in.
    auto byte = [&p](int64_t pos) { return p.Byte(pos + 1); };
    switch (sub) {
        case 1: {
            const uint8_t row = byte(1), column = byte(2);
            const bool named = (row == 32 && column == 35) || (row == 53 && column == 52);
            UpdateFightMapMark(f, column, row, 1, named ? 41131 : 41132, 0);
            break;
        }
        case 2:
            for (int64_t k = 0; k < length / 2; ++k) {
                const int32_t row = byte(1 + 2 * k), column = byte(2 + 2 * k);
                // Each pair marks a 4 by 4 block from its corner. The counters are wider than a
                // byte so that row 254 runs on to 257 and is skipped there, not wrapped to row 0.
                for (int32_t r = row; r <= row + 3; ++r)
                    for (int32_t c = column; c <= column + 3; ++c)
                        // A block reaching past the byte range has no cell there.
                        if (r <= 255 && c <= 255) UpdateFightMapMark(f, static_cast<uint8_t>(c), static_cast<uint8_t>(r), 2, 5, 0);
            }
            break;
        case 3:
            for (int64_t k = 0; k < length / 3; ++k) {
                const uint8_t row = byte(3 * k + 1), column = byte(3 * k + 2), flag = byte(3 * k + 3);
                UpdateFightMapMark(f, column, row, 1, 0, flag == 1 ? 0 : 1);
            }
            break;
        case 4:
            for (int32_t k = 0; k < 4; ++k) {
                // The four ids start at positions 2, 6, 10 and 14. One with fewer than 4 bytes
                // left is stored as 0: a 9-byte payload sets the first two and zeroes the others.
                const int64_t at = 2 + 4 * int64_t{k};
                f.Mark(3, k).MarkId = p.Length() - at + 1 >= 4 ? p.Int32(at) : 0;
            }
            break;
        case 5: {
            const int32_t id = p.Int32(2);
            const int32_t value = p.Int32(6);
            if (id >= 100000000) break;
            for (int32_t s = 0; s < f.ActiveSlots; ++s) {
                Human& h = f.S1(s);
                if (h.Present && h.FighterId == id) h.MaxLife = value;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace qc
