// The small windows of the pets subsystem that the map's followers open: the mercenary
// window with its records and its battle pick-list, and the horse's rename and discard
// menu. Each is a single instance created and registered on first use.
#pragma once

#include <cstdint>
#include <vector>

#include "core/services/pet_service.h"
#include "ui/qo_form.h"

namespace qc {

class Tzv_ListForm;

// The mercenary window: its list of mercenary records, shown in a mode (0 = the records).
class Tzv_MercenaryForm : public Tqo_Form {
public:
    Tzv_MercenaryForm();
    void Draw(Tqo_MenuHandler& handler) override;
    void ShowMode(int32_t mode);
    std::vector<PetService::MercenaryRecord> Records;
    int32_t Mode = 0;
    Tzv_ListForm* PickList = nullptr;  // the battle pick-list, a child of the window
};

// The battle pick-list of the mercenaries' names.
class Tzv_ListForm : public Tqo_Form {
public:
    Tzv_ListForm();
    void Draw(Tqo_MenuHandler& handler) override;
    // Fills the list with the mercenary window's names and shows it.
    void ShowMercenaries(const std::vector<PetService::MercenaryRecord>& records);
    std::vector<ByteString> Names;
};

// The horse's rename and discard menu.
class Tqo_HorseNameForm : public Tqo_Form {
public:
    Tqo_HorseNameForm();
    void Draw(Tqo_MenuHandler& handler) override;
    void ShowMenu();
};

Tzv_MercenaryForm*& Zv_MercenaryForm();
Tqo_HorseNameForm*& Qo_HorseNameForm();

// What the pets service does for the followers.
void ShowMercenaryRecord(const PetService::MercenaryRecord& record, bool inBattle);
void ShowHorseNameMenu();

}  // namespace qc
