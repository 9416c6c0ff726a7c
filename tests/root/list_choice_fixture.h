// The fixture of the list pop-up wires: the built client with its user-interface core and
// the tooltip window, an own character on map 1000 as visible character kListOwnId, a clock
// the test moves, the notes and the messages sent caught. The item lists are reached as the
// player reaches them (an item used from the inventory, a server record through the
// registry), and the pop-up is hovered by drawing it with the mouse on a line.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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
#include "ui/qo_button.h"
#include "ui/qo_element.h"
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
    // The messages queued on the normal link since the last call.
    std::vector<ByteString> Sent() {
        std::vector<ByteString> s = sent_.Normal();
        sent_.Clear();
        return s;
    }
    // One main-loop tick: the queued windows shown and hidden, then every window drawn.
    void Frame() {
        clock_.AdvanceMs(20);
        SetTickNow(ElapsedMs());
        Tqo_MenuHandler& h = *MenuHandler();
        h.ProcessQueues();
        h.BeginFrameHover();
        h.DrawAll();
    }
    // A press and release of mouse button `button` at (x, y): clickGapMs_ after the last
    // press, the mouse resting there two frames before, then clickSettleFrames_ frames.
    void ClickAt(int32_t x, int32_t y, int32_t button = 0) {
        clock_.AdvanceMs(clickGapMs_);
        MenuHandler()->MouseMove(0, x, y);
        Frame();
        Frame();
        MenuHandler()->MouseDown(button, 0, x, y);
        MenuHandler()->MouseUp(button, 0, x, y);
        for (int i = 0; i < clickSettleFrames_; ++i) Frame();
    }
    // A click in the middle of element `e`.
    void Click(const Tqo_GrBasic& e, int32_t button = 0) {
        const TPoint p = e.ScreenPos();
        ClickAt(p.X + e.Width / 2, p.Y + e.Height / 2, button);
    }
    // A click on the `nth` button of `form` drawn with picture `key`, in creation order.
    void Press(const Tqo_GrBasic& form, const char* key, size_t nth = 0) {
        std::vector<const Tqo_GrBasic*> found;
        for (const Tqo_GrBasic* child : form.Children)
            if (dynamic_cast<const Tqo_Button*>(child) != nullptr && child->Picture == MenuPictureIndex(key))
                found.push_back(child);
        ASSERT_GT(found.size(), nth) << key;
        Click(*found[nth]);
    }
    bool TipShows(uint16_t id, uint16_t word) const {
        return ItemInfoForm()->Visible && ItemInfoForm()->ShownItemId == id && ItemInfoForm()->ShownValueWord == word;
    }

    // How ClickAt presses: the time since the last press (a button takes no second press
    // sooner) and the frames drawn after the release. A fixture may set other values.
    uint32_t clickGapMs_ = 300;
    int clickSettleFrames_ = 1;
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
