// The fixture of the list pop-up wires: the built client with its user-interface core and
// the tooltip window, an own character on map 1000 as visible character kListOwnId, a clock
// the test moves, the notes and the messages sent caught. The item lists are reached as the
// player reaches them (an item used from the inventory, a server record through the
// registry), and the pop-up is hovered by drawing it with the mouse on a line.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/log_lines.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "ui/ui_core.h"
#include "windows/mav_form.h"
#include "windows/qo_iteminfoform.h"
#include "windows/qo_itemform.h"
#include "windows/qo_okcancelform.h"
#include "world/own_status.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc::test {

constexpr int32_t kListOwnId = 9;

// The built client with its user-interface core and the tooltip window, an own character
// on map 1000 as visible character kListOwnId, a clock the test moves, the notes and the
// messages sent caught.
class ListChoiceFixture : public ::testing::Test {
protected:
    ListChoiceFixture() : ListChoiceFixture(TestClient::Options{}) {}
    // `options` for the client (a test that reads data files on first use holds its own
    // single instances, so that what it loaded goes with it).
    explicit ListChoiceFixture(TestClient::Options options) : client_(options) {
        clock_.SetMs(100000);
        SetElapsedStart();
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        // The tooltip window as the game windows' creation makes it: registered.
        ItemInfoForm() = new Tqo_ItemInfoForm();
        MenuHandler()->AddForm(ItemInfoForm());
        role_.CharacterId = kListOwnId;
        men_.AddMan(kListOwnId);
        men_.AddMan(kListOtherId);
        men_.OwnAvatarId = kListOwnId;
        scene_.CurrentMapId = 1000;
        inventory_.Tag = 3;
    }
    ~ListChoiceFixture() override {
        if (Mav_Form() != nullptr && Mav_Form()->ListShown()) Mav_Form()->ClosePopup();
        MenuHandler()->CloseAndFreeLater(ItemInfoForm());
        MenuHandler()->ProcessQueues();
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    static constexpr int32_t kListOtherId = 10;

    // Puts item `id` at place `index` of bag `bag`.
    void Put(int bag, int index, uint16_t id, uint16_t word = 0, uint8_t itemByte = 0) {
        TRoleBag& b = role_.Bag(bag);
        TRoleItem& e = b.Places[static_cast<size_t>(index)];
        e.ItemId = static_cast<int16_t>(id);
        e.Variant = static_cast<int16_t>(word);
        e.Durability = itemByte;
        b.Length = std::max(b.Length, index + 1);
        ++b.Count;
    }
    // The player uses the item at place `index` of the inventory's third bag.
    void Use(int index) {
        inventory_.Slots[static_cast<size_t>(index)]->UseItem(0, 0, 0);
        MenuHandler()->ProcessQueues();
    }
    void Server(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    static ByteString U32(uint32_t v) {
        return B({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)});
    }
    std::vector<ByteString> Notes() {
        std::vector<ByteString> out = notes_.notes;
        notes_.notes.clear();
        return out;
    }
    // One frame of the pop-up drawn with the mouse resting on its line `line` (0-based),
    // then the end of the tick.
    void HoverFrame(int32_t line) {
        TMav_Form& f = *Mav_Form();
        bool found = false;
        for (int32_t y = f.Top; y < f.Top + f.Height && !found; ++y)
            for (int32_t x = f.Left; x < f.Left + f.Width && !found; ++x)
                if (f.LineAt(x, y) == line) {
                    MenuHandler()->MouseX = x;
                    MenuHandler()->MouseY = y;
                    found = true;
                }
        ASSERT_TRUE(found) << "no point of line " << line;
        clock_.AdvanceMs(20);
        SetTickNow(ElapsedMs());
        f.Draw(*MenuHandler());
        MenuHandler()->ProcessQueues();
    }
    bool TipShows(uint16_t id, uint16_t word) const {
        return ItemInfoForm()->Visible && ItemInfoForm()->ShownItemId == id && ItemInfoForm()->ShownValueWord == word;
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    ItemTableScope items_{29700};
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    // The link the running client's senders queue on (some lists queue on it directly).
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    UiCoreScope ui_;
    ScopedGlobal<Tqo_ItemInfoForm*> tipGlobal_{ItemInfoForm(), nullptr};
    ScopedGlobal<OwnStatusValues> status_{OwnStatus(), OwnStatusValues{}};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    Tqo_ItemForm inventory_;
    ScopedGlobal<Tqo_ItemForm*> inventoryGlobal_{ItemForm(), &inventory_};
};

}  // namespace qc::test
