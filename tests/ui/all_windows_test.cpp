// Builds every registered window kind, shows it and draws it headless on an 800x600
// surface with the mouse over many points of it, then frees it through the free queue:
// nothing may raise. New window kinds join through window_registry.h.
#include <gtest/gtest.h>

#include <memory>

#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "ui/qo_label.h"
#include "ui/qo_listbox.h"
#include "ui/qo_scroll.h"
#include "ui_fixture.h"
#include "window_registry.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_form.h"

namespace qc {
namespace {

using test::RegisterWindowKind;

// A window that holds one control of every kind of the framework.
class ShowcaseWindow : public Tqo_Form {
public:
    ShowcaseWindow() {
        SetBounds(100, 80, 400, 300);
        SetBorderWidth(4);
        CaptionHeight = 20;
        auto* label = new Tqo_Label(this);
        label->SetCaption("A中");
        auto* fixed = new Tqo_FixedLabel(this);
        fixed->SetBounds(0, 20, 100, 20);
        fixed->SetCaption("AA");
        fixed->SetAlignment(1);
        fixed->Blink = true;
        auto* mav = new TMav_Label(this);
        mav->SetBounds(0, 40, 100, 20);
        mav->SetHint("A");
        mav->ShowHint = true;
        auto* clickable = new TB_Label(this);
        clickable->MoveTo(0, 60);
        clickable->SetCaption("?");
        int32_t x = 120;
        for (Tqo_Button* b : {new Tqo_Button(this), static_cast<Tqo_Button*>(new Tqo_ModalButton(this)),
                              static_cast<Tqo_Button*>(new Tqo_ModalButton2(this)),
                              static_cast<Tqo_Button*>(new Tqo_DoCloseButton(this))}) {
            b->SetBounds(x, 0, 20, 10);
            b->Picture = MenuPictureIndex("btn001");
            b->SetCaption("A");
            x += 30;
        }
        auto* drag = new Tqo_DragButton(this);
        drag->SetBounds(240, 0, 20, 10);
        drag->Picture = MenuPictureIndex("btn001");
        auto* slot = new Tqo_Image(this);
        slot->SetBounds(270, 0, 36, 36);
        auto* thumb = new Tqo_ScrollButton(this);
        thumb->Orientation = 1;
        thumb->SetBounds(380, 30, 10, 10);
        thumb->Picture = MenuPictureIndex("scr005");
        thumb->SetMinPos(30);
        thumb->SetMaxPos(200);
        auto* bar = new Tqo_ScrollBar(this);
        bar->SetBounds(350, 30, 20, 200);
        bar->ArrowWidth = 12;
        bar->ArrowHeight = 20;
        bar->TrackWidth = 12;
        bar->TrackLength = 150;
        bar->ThumbWidth = 20;
        bar->ThumbLength = 10;
        bar->LineStep = 1;
        bar->ThumbPicture = MenuPictureIndex("scr005");
        bar->SetRange(0, 20, 7);
        auto* list = new Tqo_ListBox(this);
        list->SetBounds(120, 40, 50, 50);
        list->AddItem("AAA");
        list->AddItem("A中");
        list->ItemIndex = 1;
        auto* editor = new Tqo_Editor(this);
        editor->SetBounds(0, 100, 150, 20);
        editor->SetCaption("A");
        editor->UpdateLayout();
        editor->SetText("AAAA");
        auto* right = new Tqo_Editor(this);
        right->SetAlignment(2);
        right->SetBounds(0, 130, 150, 20);
        right->SetText("AA");
        auto* secret = new Tqo_PasswdEditor(this);
        secret->SetBounds(0, 160, 150, 20);
        secret->Picture = MenuPictureIndex("edt001");
        secret->SetText("secret");
    }
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
};

class TestList : public TMav_PopForm {
public:
    TestList() {
        SetBounds(200, 200, 120, 200);
        BuildScrollButtons();
        SetRowCount(30);
    }
};

const RegisterWindowKind kShowcase{"framework controls", [] { return new ShowcaseWindow(); }};
const RegisterWindowKind kForm{"Tqo_Form", [] { return new Tqo_Form(); }};
const RegisterWindowKind kPopForm{"Tqo_PopForm", [] { return new Tqo_PopForm(); }};
const RegisterWindowKind kMavPopForm{"TMav_PopForm", [] { return new TestList(); }};
const RegisterWindowKind kDrill{"TMav_DrillWugon", [] { return new TMav_DrillWugon(); }};
const RegisterWindowKind kStudy{"TMav_StudyWugon", [] { return new TMav_StudyWugon(); }};
const RegisterWindowKind kListPopup{"TMav_Form", [] { return new TMav_Form(); }};

class AllWindows : public test::UiTest {
protected:
    platform::Surface screen_{800, 600};
    ScopedGlobal<platform::Surface*> screenGlobal_{UiSurface, &screen_};
};

TEST_F(AllWindows, EveryWindowKindBuildsShowsDrawsAndFreesHeadless) {
    ASSERT_FALSE(test::WindowKinds().empty());
    for (const test::WindowKind& kind : test::WindowKinds()) {
        SCOPED_TRACE(kind.name);
        Tqo_GrBasic* w = nullptr;
        ASSERT_NO_THROW(w = kind.make());
        ASSERT_NE(w, nullptr);
        handler_.AddForm(w);
        handler_.SetFormVisible(w, true);
        EXPECT_NO_THROW({
            for (int32_t y = 0; y < 600; y += 37)
                for (int32_t x = 0; x < 800; x += 41) {
                    handler_.MouseMove(0, x, y);
                    Frame();
                }
            // Let hints, blinking and pressed looks run their timers.
            Advance(500);
            Frame();
            Advance(500);
            Frame();
            handler_.ProcessQueues();
        });
        handler_.FreeLater(w);
        EXPECT_NO_THROW(handler_.ProcessQueues());
        EXPECT_FALSE(handler_.IsRegistered(w));
        EXPECT_EQ(handler_.WindowCount, 0) << "a window left something registered";
        Frame();
    }
}

}  // namespace
}  // namespace qc
