// What the life-skill and crafting tests share: a recipe file builder, item records set
// for a test (restored afterwards), a message log that keeps its notes, a menu handler
// and a connection whose queued messages the test reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/rud_compos.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_permitworkerform.h"
#include "net/qo_comm.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc::test {

// One recipe record as its 55 stored bytes.
struct SkRecipe {
    SkRecipe() = default;
    SkRecipe(uint16_t p, std::vector<std::pair<uint16_t, int32_t>> m = {}, uint8_t g = 1,
             std::vector<std::pair<int32_t, uint16_t>> s = {})
        : product(p), materials(std::move(m)), grade(g), skills(std::move(s)) {}

    uint16_t product = 0;
    std::vector<std::pair<uint16_t, int32_t>> materials;
    uint8_t grade = 1;
    std::vector<std::pair<int32_t, uint16_t>> skills;
    int32_t listGroup = 0;
    uint16_t orgRank = 0;
    uint8_t noTalisman = 0;

    std::string Bytes() const {
        std::string b(kRecipeRecordSize, '\0');
        auto* p = reinterpret_cast<uint8_t*>(b.data());
        StoreLE16(p, product);
        for (size_t k = 0; k < materials.size() && k < 5; ++k) {
            StoreLE16(p + 2 + 6 * k, materials[k].first);
            StoreLE32(p + 4 + 6 * k, static_cast<uint32_t>(materials[k].second));
        }
        p[32] = grade;
        for (size_t k = 0; k < skills.size() && k < 2; ++k) {
            StoreLE32(p + 34 + 6 * k, static_cast<uint32_t>(skills[k].first));
            StoreLE16(p + 38 + 6 * k, skills[k].second);
        }
        StoreLE32(p + 46, static_cast<uint32_t>(listGroup));
        StoreLE16(p + 50, orgRank);
        p[52] = noTalisman;
        return b;
    }
};

inline std::string SkRecipeFile(const std::vector<SkRecipe>& recipes) {
    std::string out;
    for (const SkRecipe& r : recipes) out += r.Bytes();
    return out;
}

// Item records for the ids a test names (name, kind), restored when the test ends.
class SkItems {
public:
    ~SkItems() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            ItemIdIndex()[it->id] = it->index;
            ItemTable()[it->slot] = it->record;
        }
    }
    void Add(uint16_t id, const char* name, uint8_t kind, uint8_t full = 0) {
        const uint16_t slot = static_cast<uint16_t>(29000 + saved_.size());
        saved_.push_back({id, ItemIdIndex()[id], slot, ItemTable()[slot]});
        // Filled in place: GCC 12 at -O2 dropped the field stores of a local record
        // copied into the table as a whole (its RTL global CSE lost them, -fno-gcse kept them).
        ItemRd& r = ItemTable()[slot];
        r = ItemRd{};
        r.Name.Set(name);
        r.Id = id;
        r.Kind = kind;
        r.MaxUses = full;
        ItemIdIndex()[id] = slot;
    }
    ItemRd& Record(uint16_t id) { return ItemTable()[ItemIdIndex()[id]]; }

private:
    struct Saved {
        uint16_t id, index, slot;
        ItemRd record;
    };
    std::vector<Saved> saved_;
};

class SkNotes final : public NoteRecorder {
public:
    bool Has(const ByteString& text) const {
        for (const ByteString& n : notes)
            if (n == text) return true;
        return false;
    }
};

// The answers of the services crafting reads, set by the test.
class SkCraftingWorld final : public CraftingWorldService {
public:
    uint8_t EventStage() override { return eventStage; }
    bool HolyBeastItemPlaceFilled(int32_t place) override { return place >= 1 && place <= 24 && filled[place]; }
    uint8_t DragonBeastLevel() override { return dragonLevel; }
    std::array<uint8_t, 2> HolyBeastRecord(int32_t n) override {
        return n >= 1 && n <= 8 ? beasts[static_cast<size_t>(n)] : std::array<uint8_t, 2>{0, 0};
    }
    int32_t CountSpecialItemPlaces() override { return specialPlaces; }
    int32_t OwnOrgRank() override { return orgRank; }
    bool IsRestrictedItem(uint16_t id) override { return id == restricted; }
    bool AutoRestoreSpirit() override { return false; }

    uint8_t eventStage = 0;
    std::array<bool, 25> filled{};
    uint8_t dragonLevel = 10;
    std::array<std::array<uint8_t, 2>, 9> beasts{};
    int32_t specialPlaces = 0;
    int32_t orgRank = -1;
    uint16_t restricted = 0;
};

struct SkFixture : ::testing::Test {
    SkFixture() {
        client.Context().messageLog.Set(&log);
        client.Context().craftingWorld.Set(&world);
        SetTickNow(100000);
        role.Shen = 100;
        role.Jing = 100;
    }
    ~SkFixture() override {
        // The workers window a worker list (189/9) opened: the next list would add to it.
        if (PermitWorkerForm() != nullptr) PermitWorkerForm()->Close();
        if (ComChooseForm1() != nullptr) CloseAndFreeLater(ComChooseForm1());
        if (ComChooseForm2() != nullptr) CloseAndFreeLater(ComChooseForm2());
        handler.ProcessQueues();
        FreeRecipeTable();
        delete HighLevelSkill();
        HighLevelSkill() = nullptr;
        ClearTickNow();
    }
    // Loads `recipes` as the recipe table.
    TRud_ComPos& Table(const std::vector<SkRecipe>& recipes) {
        FreeRecipeTable();
        ComPos() = new TRud_ComPos();
        ComPos()->LoadFromBytes(SkRecipeFile(recipes));
        return *ComPos();
    }
    std::vector<ByteString> Sent() const { return capture.Normal(); }
    void Frame() {
        handler.DrawAll();
        handler.ProcessQueues();
    }
    void Give(uint16_t id, int count, int16_t variant = 0, uint8_t itemByte = 0) {
        for (int k = 0; k < count; ++k) role.AppendItem(id, variant, itemByte);
    }

    TestClient client;
    SkNotes log;
    SkCraftingWorld world;
    SkItems items;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    ScopedGlobal<Tzil_HighLevelSkill*> skillGlobal{HighLevelSkill(), nullptr};
    ScopedGlobal<uint8_t> practiceGlobal{PracticeCraftPending(), uint8_t{0}};
    ScopedGlobal<uint32_t> lastCraftGlobal{LastCraftTime(), 0u};
    ScopedGlobal<bool> stampedGlobal{LastCraftStamped(), false};
    ScopedGlobal<TRud_ComPos*> tableGlobal{ComPos(), nullptr};
};

}  // namespace qc::test
