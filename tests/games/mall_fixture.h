// What the mall unit's tests draw and click on: the dialog screen (tiny font, 800 x 600 UI
// surface, menu handler) with the mall's pictures, the question and prompt dialogs
// registered, an own character, item records of the test's own, a recording message log
// and a widget world that records the tooltips and the sent messages. The mall's globals
// (catalogue, featured goods, the window and its hint window) are the test's own.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/fake_widget_world.h"
#include "core/client_context.h"
#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "engine/tables/sync_list.h"
#include "games/lix_store.h"
#include "games/lix_unit.h"
#include "platform/clock.h"
#include "platform/vk.h"
#include "ui/widget_world.h"
#include "windows/dialog_screen.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/game_tick_scope.h"

namespace qc::test {

// A strip of equal frames side by side (a button's normal and pressed look).
inline std::string MallStrip(int32_t w, int32_t h, uint16_t a, uint16_t b) {
    std::vector<uint16_t> px(static_cast<std::size_t>(w) * 2 * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < 2 * w; ++x) px[static_cast<std::size_t>(y) * 2 * w + x] = x < w ? a : b;
    return RawPicture12(2 * w, h, px);
}

constexpr uint16_t kMallBack = 0x2945;  // "LixF001"
constexpr uint16_t kMallPanel = 0x3186;  // "LixF003"
constexpr uint16_t kMallBulletin = 0x4208;  // "LixF002"

inline std::vector<ArchiveEntry> MallPictures() {
    return {
        {"LixF001", SolidPicture(800, 600, kMallBack)},
        {"LixF002", SolidPicture(340, 380, kMallBulletin)},
        {"LixF003", SolidPicture(120, 180, kMallPanel)},
        {"LixF004", SolidPicture(331, 43, 0x18E3)},
        {"LixSman", SolidPicture(60, 90, 0x528A)},
        {"LixB001", MallStrip(102, 28, kGreen, kBlue)},
        {"LixB002", MallStrip(102, 28, kGreen, kBlue)},
        {"LixB003", MallStrip(74, 23, kGreen, kBlue)},
        {"LixB004", MallStrip(74, 23, kGreen, kBlue)},
        {"LixB005", MallStrip(74, 23, kGreen, kBlue)},
        {"LixB006", MallStrip(74, 23, kGreen, kBlue)},
        {"LixB007", MallStrip(74, 23, kGreen, kBlue)},
        {"LixB008", MallStrip(86, 18, kGreen, kBlue)},
        {"LixB009U", MallStrip(20, 18, kGreen, kBlue)},
        {"LixB009D", MallStrip(20, 18, kGreen, kBlue)},
        {"LixB010L", MallStrip(20, 18, kGreen, kBlue)},
        {"LixB010R", MallStrip(20, 18, kGreen, kBlue)},
        {"Scr003", SolidPicture(24, 20, kYellow)},
        {"cls002", MallStrip(16, 16, kRed, kBlue)},
        {"add014", SolidPicture(316, 288, kGrey)},
    };
}

class MallTestBase : public ::testing::Test {
protected:
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    GameTickScope tickScope_;
    MallTestBase() : screen_(MallPictures()) {}

    void SetUp() override {
        ASSERT_TRUE(screen_.Ready());
        clock_.SetMs(100000);
        SetElapsedStart();
        context_.messageLog.Set(&log_);
        for (Tqo_GrBasic* w : {static_cast<Tqo_GrBasic*>(&question_), static_cast<Tqo_GrBasic*>(&prompt_)})
            H().AddForm(w);
        FakeWidgetWorld& world = widgetWorld_;
        world.sendMessage = [this](const ByteString& m) { sent.push_back(m); };
        world.showItemInfo = [this](uint16_t code, uint16_t, uint8_t, int32_t x, int32_t y, int32_t price) {
            tips.push_back({code, x, y, price});
        };
        world.hideItemInfo = [this] { ++tipHides; };
        widgets_ = std::make_unique<ScopedWidgetWorld>(world);
        role_.Attr30 = 20;  // carrying limit 100
    }
    void TearDown() override {
        delete Lix_Store();
        delete Lix_ShowHint();
    }

    Tqo_MenuHandler& H() { return screen_.handler_; }
    void EndTick() { H().ProcessQueues(); }
    void Type(const ByteString& text) {
        for (char c : text) H().KeyPress(static_cast<uint8_t>(c));
    }
    void Enter() {
        uint16_t key = platform::VK_RETURN;
        H().KeyDown(key, 0);
    }

    // An item record of the test (kind 1: bag 1; 18: bag 3; 40: bag 5).
    ItemRd& Item(uint16_t id, const ByteString& name, uint8_t weight, uint8_t kind = 1, uint8_t itemByte = 0) {
        ItemRd& r = items_.Add(id, kind, name);
        r.Weight = weight;
        r.MaxUses = itemByte;
        return r;
    }
    void PutInBag(int bag, uint16_t id, uint8_t itemByte = 1) {
        TRoleBag& b = role_.Bag(bag);
        TRoleItem& e = b.Places[static_cast<std::size_t>(b.Length)];
        e.ItemId = static_cast<int16_t>(id);
        e.Durability = itemByte;
        ++b.Length;
        ++b.Count;
    }
    // A series of goods: item ids first, first + 1, ... each at `price`.
    static TLix_Series Series(const ByteString& name, uint16_t first, int count, uint16_t price) {
        TLix_Series s;
        s.SeriesName = name;
        for (int i = 0; i < count; ++i) {
            TLix_Goods g;
            g.GoodsItemId = static_cast<uint16_t>(first + i);
            g.GoodsPrice = price;
            s.GoodsList.push_back(g);
        }
        return s;
    }
    // The window made and opened on the current catalogue.
    TLix_store& OpenMall() {
        TLix_store* w = EnsureMallWindow();
        w->Open();
        EndTick();
        return *w;
    }

    struct Tip {
        uint16_t code;
        int32_t x, y, price;
    };
    std::vector<Tip> tips;
    int tipHides = 0;
    std::vector<ByteString> sent;

    using RecordingLog = NoteRecorder;

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    RecordingLog log_;
    Tqo_OKCancelForm question_;
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_OKCancelForm*> questionGlobal_{OKCancelForm(), &question_};
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal_{TextInputForm(), &prompt_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    ScopedGlobal<std::vector<TLix_Bracket>> catalogue_{Catalogue(), {}};
    ScopedGlobal<std::array<uint16_t, 3>> featured_{MallFeaturedGoods(), {}};
    ScopedGlobal<TRole_SyncInfo> sync_{OwnSyncInfo(), TRole_SyncInfo{}};
    ScopedGlobal<TLix_store*> store_{Lix_Store(), nullptr};
    ScopedGlobal<TLix_ShowHint*> hint_{Lix_ShowHint(), nullptr};
    // The coupon uses, by bag-3 entry.
    struct CouponUses : MallItemUseLinks {
        std::vector<int32_t> used;
        void UseBag3Item(int32_t index) override { used.push_back(index); }
    } couponUses_;
    std::vector<int32_t>& usedCoupons = couponUses_.used;
    ScopedLinks<MallItemUseLinks> use_{MallItemUseSlot(), couponUses_};
    FakeWidgetWorld widgetWorld_;
    std::unique_ptr<ScopedWidgetWorld> widgets_;

private:
    ItemTableScope items_{29100};
};

}  // namespace qc::test
