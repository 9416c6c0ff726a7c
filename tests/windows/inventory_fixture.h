// What the inventory tests share: fake services that record the own character's item
// operations, the scene's map and mode, the ground-item count and the notes; item
// records at table indexes of their own (restored afterwards); an own character; the
// dialog screen (surface, pictures, menu handler, cursor) and a stepped clock.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/client_context.h"
#include "support/item_icons.h"
#include "base/globals.h"
#include "dialog_screen.h"
#include "engine/tables/item_table.h"
#include "platform/clock.h"
#include "support/item_table_scope.h"
#include "ui/qo_button.h"
#include "windows/item_shared_lists.h"
#include "windows/qo_itemform.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"
#include "support/game_tick_scope.h"

namespace qc::test {

class InvItemScope : public ItemTableScope {
public:
    InvItemScope() : ItemTableScope(29500) {}
};

class InvOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return mapId; }
    HudValues Hud() override { return hud; }
    void UseItemAt(int kind, int index, int32_t target) override { calls.push_back("use " + Args(kind, index, target)); }
    void EquipFromBag(int place, int bag, int index) override { calls.push_back("equip " + Args(place, bag, index)); }
    void Unequip(int place) override { calls.push_back("unequip " + std::to_string(place)); }
    void DropItem(int bag, int index) override { calls.push_back("drop " + Args(bag, index, 0)); }
    void PutIntoWaistPack(int place, int bag, int index) override { calls.push_back("pack " + Args(place, bag, index)); }
    bool CanSummonHere() override { return summonHere; }
    bool IsGameMaster() override { return gameMaster; }

    static std::string Args(int a, int b, int c) {
        return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c);
    }
    std::vector<std::string> calls;
    HudValues hud;
    int32_t mapId = 1000;
    bool summonHere = true;
    bool gameMaster = false;
};

class InvScene final : public SceneService {
public:
    void Run() override {}
    void Draw(platform::Surface&) override {}
    int32_t SceneMode() override { return mode; }
    int32_t CurrentMapId() override { return map; }
    int32_t mode = 0;
    int32_t map = 1000;
};

class InvWorld final : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    int32_t GroundItemCount() override { return ground; }
    bool PlayerName(int32_t id, ByteString& name) override {
        auto it = players.find(id);
        if (it == players.end()) return false;
        name = it->second;
        return true;
    }
    int32_t ground = 0;
    std::map<int32_t, ByteString> players;
};

class InvLog final : public MessageLogService {
public:
    void AddNote(const ByteString& text, uint8_t kind) override { notes.emplace_back(text, kind); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    std::vector<std::pair<ByteString, uint8_t>> notes;
};

class InvUse final : public ItemUseService {
public:
    bool UseByIdFamily(int bag, int index) override {
        calls.push_back("family " + InvOwn::Args(bag, index, 0));
        return claim;
    }
    void UseItemByKind(int bag, int index) override { calls.push_back("kind " + InvOwn::Args(bag, index, 0)); }
    std::vector<std::string> calls;
    bool claim = false;
};

class InventoryFixture : public ::testing::Test {
public:  // the tables of cases change the fixture's fakes
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    GameTickScope tickScope_;
    InventoryFixture() {
        clock_.SetMs(100000);
        SetElapsedStart();
        context_.ownCharacter.Set(&own_);
        context_.scene.Set(&scene_);
        context_.world.Set(&world_);
        context_.messageLog.Set(&log_);
        context_.itemUse.Set(&use_);
    }
    // Puts an item into a bag entry of the own character.
    void Put(int bag, int index, uint16_t id, uint16_t word = 0, uint8_t byte = 0, uint8_t state = 0) {
        TRoleBag& b = role_.Bag(bag);
        TRoleItem& e = b.Places[static_cast<size_t>(index)];
        e.ItemId = static_cast<int16_t>(id);
        e.Variant = static_cast<int16_t>(word);
        e.Durability = byte;
        e.State = state;
        b.Length = std::max(b.Length, index + 1);
        ++b.Count;
    }
    void Advance(uint32_t ms) { clock_.AdvanceMs(ms); }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    InvOwn own_;
    InvScene scene_;
    InvWorld world_;
    InvLog log_;
    InvUse use_;
    InvItemScope items_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    ScopedGlobal<Tqo_ItemForm*> formGlobal_{ItemForm(), nullptr};
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal_{ItemInfoForm(), nullptr};
    // The common dialogs, which the running client always has.
    Tqo_OKCancelForm question_;
    ScopedGlobal<Tqo_OKCancelForm*> questionGlobal_{OKCancelForm(), &question_};
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal_{TextInputForm(), &prompt_};
    // The list builder's null form, whatever a client built earlier in the process left.
    ScopedGlobal<ListBuilderLink*> listBuilderGlobal_{InstalledListBuilder(), nullptr};
    std::vector<std::tuple<uint16_t, int32_t, int32_t>> icons_;
    test::ItemIconsTo iconHook_{[this](uint16_t icon, int32_t x, int32_t y) { icons_.emplace_back(icon, x, y); }};
};

}  // namespace qc::test
