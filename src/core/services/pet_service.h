// The pet windows as other subsystems reach them: the command panel opens the pet status
// window, and the lost-items notice refreshes its feed list. The pets subsystem installs
// the real service.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class PetService {
public:
    virtual ~PetService() = default;
    // The pet command's action once its gates passed: the pet status window is created
    // when missing and registered, the status request goes out and the window opens.
    virtual void OpenPetStatus() {}
    // Rebuilds the pet status window's feed list when that window exists.
    virtual void RefreshPetFeedList() {}
    // One mercenary record of the mercenary window (name at most 10 bytes).
    struct MercenaryRecord {
        int32_t Id = 0;
        ByteString Name;
        int32_t Level = 0, Experience = 0, Qi = 0, MaxQi = 0, ActionMode = 0;
    };
    // The own bodyguard's double-click: the mercenary window (created on first use) holds
    // this one record and opens on it, or its battle pick-list shows it during a battle.
    virtual void ShowMercenary(const MercenaryRecord& record, bool inBattle) {
        (void)record, (void)inBattle;
    }
    // Whether the mercenary window exists (with its battle pick-list), and showing that
    // pick-list with the window's records.
    virtual bool HasMercenaryPickList() { return false; }
    virtual void ShowMercenaryPickList() {}
    // The other click on the own horse: the rename and discard menu (created on first use).
    virtual void ShowHorseMenu() {}
    // The stable window over the server's horse records (172/8).
    virtual void ShowHorseStable(const ByteString& records) {}
    // The first of the own pet follower's six errand flags that is set (1-6), 0 when none:
    // the life skill its outing practises.
    virtual int32_t OwnPetErrand() { return 0; }
};

class NullPetService final : public PetService {};

}  // namespace qc
