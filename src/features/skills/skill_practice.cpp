// Skill practice with practice books, training manuals and training books, plain
// practice, their repeats, and the porter's periodic deposits: the per-frame share of the
// advanced-skill object.
#include <array>
#include <initializer_list>

#include "base/byte_io.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/out_code_158.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_153_155.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Both the least count a slot must have before the porter acts and the exact amount sent in each
// deposit.
constexpr int32_t kPorterRound = 50;

void PracticeNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// Without an own character this is 0, so the energy checks below fail as if he were exhausted.
int32_t PracticeEnergy() { return OwnRole() != nullptr ? OwnRole()->Jing : 0; }

// Working flag 2 and the practice cursor 88 in action mode.
void ShowPracticeCursor() {
    // PracticeStep undoes the work state and the cursor once PracticeValue is 0, and it recognises
    // them by cursor number 88.
    if (OwnRole() != nullptr) OwnRole()->WorkState = 2;
    if (Tqo_Cursor* c = GameCursor()) {
        c->LoadScreenCursor(88, "cursor\\Cur29_02.ani");
        c->SetCursor(88);
        c->SetActionMode(true);
    }
}

// The practice requests go through their builders; without a sender nothing goes.
template <class Build>
void PracticeSend(Build&& build) {
    if (MsgSender() != nullptr) build(*MsgSender());
}

ByteString PracticeBytes(std::initializer_list<uint8_t> bytes) {
    ByteWriter w;
    for (uint8_t b : bytes) w.Byte(b);
    return w.Take();
}

}  // namespace

// Finds the id's group, then splits the offset into series and level. Book 58690 lies 11 past
// 58679, with 7 books per series: series 11 / 7 + 1 = 2, level 4 + 11 % 7 = 8. The outputs stay
// untouched when it returns false.
bool Tzil_HighLevelSkill::PracticeBookOf(uint16_t bookId, uint8_t& category, uint8_t& series, uint8_t& level) {
    // Groups of ids: first id, category, number of series (0: none), first book level.
    struct Group {
        uint16_t First;
        uint8_t Category, Series, FirstLevel;
    };
    // The groups join without gaps from 58679 to 58900, the range PracticeWithItem sends to
    // PracticeWithBook; a changed count or first id would open a hole or an overlap.
    static constexpr std::array<Group, 11> kGroups = {{{58679, 7, 3, 4},
                                                       {58700, 8, 3, 4},
                                                       {58721, 2, 3, 4},
                                                       {58742, 3, 3, 4},
                                                       {58763, 4, 3, 4},
                                                       {58784, 11, 0, 1},
                                                       {58794, 5, 0, 4},
                                                       {58801, 10, 0, 1},
                                                       {58811, 6, 3, 1},
                                                       {58841, 1, 3, 1},
                                                       {58871, 9, 3, 1}}};
    for (const Group& g : kGroups) {
        // Each series runs from its first level up to 10, so it has 7 books when it starts at 4
        // and 10 when it starts at 1.
        const int32_t perSeries = 11 - g.FirstLevel;
        const int32_t count = perSeries * (g.Series == 0 ? 1 : g.Series);
        const int32_t k = bookId - g.First;
        if (k < 0 || k >= count) continue;
        category = g.Category;
        series = g.Series == 0 ? 0 : static_cast<uint8_t>(k / perSeries + 1);
        level = static_cast<uint8_t>(g.FirstLevel + k % perSeries);
        return true;
    }
    return false;
}

// The 330 ids are three blocks of 110, each holding eleven skills of ten tiers. Book 63305 is 123
// past the start: 123 % 110 / 10 = 1 picks skill 6, and 63304 % 10 gives tier 4.
bool Tzil_HighLevelSkill::TrainingBookOf(uint16_t bookId, uint8_t& skill, uint8_t& tier) {
    if (bookId < 63182 || bookId > 63511) return false;
    static constexpr std::array<uint8_t, 11> kSkills = {5, 6, 7, 8, 2, 3, 4, 0, 9, 1, 10};
    skill = kSkills[static_cast<size_t>((bookId - 63182) % 110 / 10)];
    const int32_t t = (bookId - 1) % 10;
    tier = static_cast<uint8_t>(t == 0 ? 10 : t);
    return true;
}

// Tier n takes levels 10(n-1) to 10n-1: level 34 needs tier 4, and level 100 fits no tier from 1
// to 10.
bool Tzil_HighLevelSkill::TrainingTierFits(uint8_t tier, int32_t secondLevel) {
    return secondLevel / 10 + 1 == tier || (tier == 10 && secondLevel >= 90 && secondLevel <= 99);
}

void Tzil_HighLevelSkill::PracticeWithBook(uint16_t bookId) {
    uint8_t category = 0, series = 0, level = 0;
    if (!PracticeBookOf(bookId, category, series, level) || OwnRole() == nullptr) return;
    const auto& slots = OwnRole()->AdvancedSkills;
    // The table size stands for "not found" until a matching slot turns up.
    size_t slot = slots.size();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Category == category && slots[i].Slot == series) {
            slot = i;
            break;
        }
    if (slot == slots.size()) {
        PracticeValue = 0;
        return PracticeNote("你尚无此进阶技能");
    }
    // Stored counting from 1, unlike the array index.
    PracticeSlot = static_cast<uint8_t>(slot + 1);
    const int32_t d = slots[slot].Level;
    // A level 4 book serves skill levels 31 to 40. A skill at level 0 fits no book.
    if (!(10 * (level - 1) < d && d <= 10 * level)) {
        PracticeValue = 0;
        return PracticeNote("修练书的等级不符");
    }
    if (PracticeEnergy() < 40) {
        PracticeValue = 0;
        return PracticeNote("精不足 无法修炼");
    }
    // The repeats follow the mode; a book after a manual practises the book.
    PracticeMode = 0;
    ShowPracticeCursor();
    PracticeSend([&](Tqo_MsgSender& s) { SendAdvancedSkillBook(s, series, category); });
}

// Training books leave first because they need only 25 energy and have a level test of their own.
// The time stamp is the caller's to set; a failed check here only clears it, which stops the
// repeats.
void Tzil_HighLevelSkill::PracticeWithManual(uint16_t itemId) {
    if (itemId >= 63182 && itemId <= 63511) return PracticeWithTrainingBook(itemId);
    if (PracticeEnergy() <= 39) {
        PracticeValue = 0;
        return PracticeNote("精不足 无法修炼");
    }
    const Tqo_Role* role = OwnRole();
    int32_t total = 0;
    if (role != nullptr)
        for (const TTrainedSkill& s : role->TrainedSkills) total += s.Level;
    // The cap is on the sum of all trained skills, not on the one being practised.
    if (total >= 400) {
        PracticeValue = 0;
        return PracticeNote("已超过技能修练等级");
    }
    const bool low = itemId >= 58901 && itemId <= 58911, high = itemId >= 58912 && itemId <= 58922;
    // The index means something only inside one of the two ranges; for other ids the next line
    // yields -1 and the level test rejects them. Manuals 58905 and 58916 both give index 4, the
    // first for levels 30 to 70, the second for 71 to 100.
    const uint8_t index = static_cast<uint8_t>(low ? itemId - 58901 : itemId - 58912);
    const int32_t basic = (low || high) && role != nullptr ? role->TrainedSkills[index].Level : -1;
    if (!((low && basic >= 30 && basic <= 70) || (high && basic >= 71 && basic <= 100))) {
        PracticeValue = 0;
        return PracticeNote("修练技能等级不符");
    }
    ManualIndex = index;
    ManualBand = high ? 1 : 0;
    // Manuals and training books share mode 2, and PracticeStep tells them apart by this id, so a
    // leftover book id would make it repeat the book.
    TrainingBookId = 0;
    PracticeMode = 2;
    ShowPracticeCursor();
    const ByteString manual = PracticeBytes({ManualIndex, ManualBand});
    PracticeSend([&](Tqo_MsgSender& s) { SendAdvancedSkillTrain(s, manual); });
}

// The check before each repeat. Failure clears the time stamp and the book id, ending the
// practice; only the lack of energy is reported, a tier that no longer fits ends it silently.
bool Tzil_HighLevelSkill::CheckTrainingBook(uint16_t bookId) {
    uint8_t skill = 0, tier = 0;
    bool fits = false;
    if (PracticeEnergy() <= 24) {
        PracticeNote("精不足 无法修炼");
    } else if (TrainingBookOf(bookId, skill, tier) && OwnRole() != nullptr) {
        // The second life-skill levels are the third tier's table of the own character.
        fits = TrainingTierFits(tier, OwnRole()->ThirdSkills[skill].Level);
    }
    if (!fits) {
        PracticeValue = 0;
        TrainingBookId = 0;
    }
    return fits;
}

void Tzil_HighLevelSkill::PracticeWithTrainingBook(uint16_t bookId) {
    if (PracticeEnergy() <= 24) {
        PracticeValue = 0;
        return PracticeNote("精不足 无法修炼");
    }
    uint8_t skill = 0, tier = 0;
    if (!TrainingBookOf(bookId, skill, tier) || OwnRole() == nullptr ||
        !TrainingTierFits(tier, OwnRole()->ThirdSkills[skill].Level)) {
        PracticeValue = 0;
        return PracticeNote("修练书的等级不符");
    }
    PracticeMode = 2;
    TrainingBookId = bookId;
    ShowPracticeCursor();
    ByteWriter book;
    book.UInt16(bookId);
    PracticeSend([&](Tqo_MsgSender& s) { SendTrainingBookUse(s, book.Buffer()); });
}

void Tzil_HighLevelSkill::PracticePlain() {
    if (PracticeEnergy() <= 39) {
        PracticeMode = 0;
        PracticeValue = 0;
        return PracticeNote("精不足 无法修炼");
    }
    PracticeMode = 1;
    ShowPracticeCursor();
    if (MsgSender() != nullptr) SendAdvancedTrain28(*MsgSender());
}

// PracticeValue is both the switch and the time of the last pass: 0 means no practice is running.
void Tzil_HighLevelSkill::PracticeStep(uint32_t now) {
    if (PracticeValue == 0) {
        Tqo_Cursor* c = GameCursor();
        // The cursor test lets this cleanup run once and leaves a cursor set by other actions
        // alone.
        if (c != nullptr && c->CursorNumber == 88) {
            c->SetCursor(0);
            c->SetActionMode(false);
            if (OwnRole() != nullptr) OwnRole()->WorkState = 0;
        }
        return;
    }
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 it
    // gives 512.
    const uint32_t elapsed = now - PracticeValue;
    if (PracticeMode == 2) {
        const uint16_t book = TrainingBookId;
        if (book >= 63182 && book <= 63511) {
            // One period for each block of 110 ids.
            const uint32_t period = book <= 63291 ? 20000 : book <= 63401 ? 15000 : 5000;
            // The period must be tested first, since CheckTrainingBook can stop the practice and
            // would otherwise run every frame.
            if (elapsed > period && CheckTrainingBook(book)) {
                const ByteString low = PracticeBytes({static_cast<uint8_t>(book & 0xFF)});
                PracticeSend([&](Tqo_MsgSender& s) { SendPorterRequest88(s, low); });
                PracticeValue = now;
            }
            return;
        }
        TrainingBookId = 0;
        // A manual's repeat makes none of the first use's energy or level checks; it goes on until
        // PracticeValue is set to 0 elsewhere, as EndBookPractice does.
        if (elapsed > 8000) {
            if (MsgSender() != nullptr) SendAdvancedSkillOption(*MsgSender(), ManualIndex);
            PracticeValue = now;
        }
        return;
    }
    if (elapsed <= 8000) return;
    // The book is looked up again by the remembered item id, so a skill that has grown past the
    // book's ten levels ends the practice here.
    if (PracticeMode == 0) PracticeWithBook(CommandPanel().RememberedItemId);
    else PracticePlain();
    // A repeat whose check failed has stopped the practice; it stays stopped.
    if (PracticeValue != 0) PracticeValue = now;
}

// A start time of 0 means no porter is at work; otherwise a round runs once more than 5000 ticks
// have passed.
void Tzil_HighLevelSkill::PorterStep(uint32_t now) {
    if (PorterStartTime == 0 || now - PorterStartTime <= 5000) return;
    PorterStartTime = now;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    for (const PorterSlot& slot : PorterItems) {
        // Each slot sends one lot per round: with 120 free items 50 go now, and a count below 50
        // is left alone.
        if (slot.ItemId == 0 || role->CountFreeItem(slot.ItemId) < kPorterRound) continue;
        if (MsgSender() != nullptr) {
            if (PorterTarget == 1) {
                SendBankItem(*MsgSender(), 0, slot.ItemId, slot.Variant, slot.ItemByte, kPorterRound);
            } else {
                // Seven bytes in this order: id, variant, item byte, count.
                ByteWriter item;
                item.UInt16(slot.ItemId);
                item.UInt16(slot.Variant);
                item.Byte(slot.ItemByte);
                item.UInt16(kPorterRound);
                SendStrongBoxText37(*MsgSender(), item.Buffer());
            }
        }
        PracticeNote("脚夫正在帮你存放东西");
    }
}

void Tzil_HighLevelSkill::Tick() {
    // One clock reading serves all three steps, so their stamps agree within a frame.
    const uint32_t now = TickNow();
    PorterStep(now);
    PracticeStep(now);
    ExpireTimedEffects(now);
}

}  // namespace qc
