/*
 * Fills the shared pop-up with the spirits in the two guardian slots and turns a chosen line into
 * a request to the server. One template builds both lists, with the value shown, its maximum and
 * the choose procedure passed in. The slot of a listed spirit goes into ValueList1, and the choose
 * procedures read it back from there. Both choices end in the same 49/172 request, told apart by
 * the item id.
 */
#include "windows/list_guardian.h"

#include <string>

#include "base/errors.h"
#include "core/client_context.h"
#include "core/stage_weapon_records.h"
#include "engine/texts/game_texts.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "windows/mav_form.h"

namespace qc {
namespace {

// The slot of the 1-based line, 0 outside the list.
int32_t SlotOfLine(const TMav_Form& f, int32_t line) {
    return line >= 1 && static_cast<size_t>(line) <= f.ValueList1.size() ? f.ValueList1[static_cast<size_t>(line - 1)]
                                                                          : 0;
}

void SendLevelUp(uint16_t item, int32_t slot) {
    Required(MsgSender());
    OutMessage(49, 172).Word(item).Byte(slot).Queue(*MsgSender());
}

// Fills the pop-up with the spirits of both slots, each line ending in the value of
// `shown` out of `most`, and shows it plain.
template <typename Shown>
void ShowSpiritList(const char* header, Shown shown, int32_t most, TMav_Form::LineProc choose) {
    TMav_Form* f = &Required(Mav_Form());
    f->SetBounds(290, 115, 274, 184);
    f->BackPicture = "cwugon1";
    f->Title = "请选择守护神";
    f->TitleY = 35;
    f->TitleColor = 31;
    f->LineColor = 2113;
    f->Header = header;
    f->HeaderColor = 0xF800;
    f->HeaderX = 64;
    f->HeaderY = 64;
    f->LineX = 72;
    const auto& spirits = Context().WeaponRecords().Foster;
    size_t listed = 0;
    for (int slot = 1; slot <= 2; ++slot) {
        // Clearing goes by slot and writing by listed line. The count is still below the slot
        // here, so this never wipes a word already written. With slot 1 empty and kind 3 in slot
        // 2, LineWords[1] ends as 3 and LineWords[2] as 0.
        f->LineWords[static_cast<size_t>(slot)] = 0;
        const TFosterRecord& s = spirits[static_cast<size_t>(slot - 1)];
        // Besides skipping an empty slot, this keeps the name index Kind - 1 within 0 to 5.
        if (s.Kind < 1 || s.Kind > 6) continue;
        f->LineWords[++listed] = s.Kind;
        f->AddListLine(ByteString(GuardianSpiritNames[s.Kind - 1]) + "    " + std::to_string(shown(s)) + "/" +
                       std::to_string(most));
        f->ValueList1.push_back(slot);
    }
    f->OnChoose = std::move(choose);
    f->ShowListPopup(1);
    f->SetListTop(93);
    f->SetLineSpacing(25);
}

}  // namespace

void ShowSpiritPietyList() {
    ShowSpiritList(" 守护神    虔诚度", [](const TFosterRecord& s) { return s.Devotion; }, 100, ChooseSpiritForPiety);
}

void ShowSpiritLevelList() {
    ShowSpiritList(" 守护神    等级", [](const TFosterRecord& s) { return s.Level; }, 10, ChooseSpiritForLevel);
}

void ChooseSpiritForPiety(int32_t line) {
    const TMav_Form* f = Mav_Form();
    const int32_t slot = f != nullptr ? SlotOfLine(*f, line) : 0;
    if (slot != 0) SendLevelUp(37284, slot);
}

void ChooseSpiritForLevel(int32_t line) {
    const TMav_Form* f = Mav_Form();
    const int32_t slot = f != nullptr ? SlotOfLine(*f, line) : 0;
    if (slot == 0) return;
    // The level is read from the live record at the moment of choice, not from the text of the
    // line. The piety choice has no such limit.
    if (Context().WeaponRecords().Foster[static_cast<size_t>(slot - 1)].Level >= 10)
        return Context().MessageLog().AddNote("守护神等级已达上限", 0);
    SendLevelUp(37338, slot);
}

}  // namespace qc
