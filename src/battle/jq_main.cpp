#include "battle/jq_main.h"

namespace qc {

TJq* Jq = nullptr;
TJq_Handle* JqHandle = nullptr;
TJq_Menu* JqMenu = nullptr;

void TJq::LoadBattleFiles(const std::string& dataRoot) {
    DataRoot = dataRoot;
    BattlePicturesLoaded = true;
}

void TJq::AdvanceWithoutDrawing() {
    if (BattleRecordExists) ++AdvancedTicks;
}

}  // namespace qc
