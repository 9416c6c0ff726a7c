/*
 * Checks the element tree from several sides: clamping of coordinates, parent and child links,
 * destruction order, focus and visibility flags, the saved layout stream, and painting with hover.
 * Most tests build forms and elements directly, while the last uses the UI fixture, whose handler
 * is given the form, shows it and lets go of it before the form ends. Children are made with new
 * and a parent, which then owns them, so a test deletes one itself only after detaching it. The
 * stream tests write a record and read it back, then damage its bytes at fixed offsets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "ui/qo_label.h"
#include "ui_fixture.h"

namespace qc {
namespace {

using test::UiTest;

// An element that records its destruction and paints a filled rectangle.
class Probe : public Tqo_GrBasic {
public:
    Probe(Tqo_GrBasic* parent, std::vector<std::string>* log, std::string name, uint16_t colour = 0)
        : Tqo_GrBasic(parent), log_(log), name_(std::move(name)), colour_(colour) {}
    ~Probe() override {
        // Runs before the base destructor, so Parent still shows the link as it stood when
        // deletion began. A null log records nothing.
        if (log_ != nullptr) log_->push_back(name_ + (Parent != nullptr ? "@parent" : "@alone"));
    }
    void Paint() override {
        const TPoint p = ScreenPos();
        FillUiRect({p.X, p.Y, p.X + Width, p.Y + Height}, colour_);
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
    uint16_t colour_;
};

TEST(UiElement, SettersClampOnlyWhereTheyShould) {
    Probe e(nullptr, nullptr, "e");
    e.SetLeft(-5);
    EXPECT_EQ(e.Left, 0);
    e.SetWidth(-1);
    EXPECT_EQ(e.Width, 0);
    e.SetBounds(-5, -7, 10, 10);
    EXPECT_EQ(e.Left, -5);
    EXPECT_EQ(e.Top, -7);
    // The rectangle holds edges, not sizes: right is -5 + 10 = 5 and bottom is -7 + 10 = 3.
    EXPECT_EQ(e.GetBoundsRect(), (platform::Rect{-5, -7, 5, 3}));
}

TEST(UiElement, ContainsAndRemoveChild) {
    Tqo_Form a;
    Tqo_Form b;
    auto* child = new Probe(&a, nullptr, "c");
    auto* grandchild = new Probe(child, nullptr, "g");
    auto* other = new Probe(&b, nullptr, "o");
    // Null counts as contained in both forms, so a true result does not prove that there is an
    // element.
    EXPECT_TRUE(a.Contains(nullptr));
    EXPECT_TRUE(b.Contains(nullptr));
    EXPECT_TRUE(a.Contains(grandchild));
    EXPECT_FALSE(a.Contains(other));
    EXPECT_EQ(grandchild->Parent, child);

    // Removing an element that is not a child changes nothing.
    a.RemoveChild(other);
    EXPECT_EQ(other->Parent, &b);
    EXPECT_EQ(a.ChildCount, 1);
    a.RemoveChild(child);
    EXPECT_EQ(child->Parent, nullptr);
    EXPECT_EQ(a.ChildCount, 0);
    // RemoveChild only unlinks, so the test now owns the child; deleting it takes the grandchild
    // along.
    delete child;
}

TEST(UiElement, DestroyingAWindowDestroysItsChildrenLastFirstWhileStillAttached) {
    // Declared before the window so that it outlives the probes that hold its address.
    std::vector<std::string> log;
    auto w = std::make_unique<Tqo_Form>();
    new Probe(w.get(), &log, "first");
    auto* second = new Probe(w.get(), &log, "second");
    new Probe(second, &log, "inner");
    w.reset();
    // Each probe logs as its own destructor starts; its children go right after that,
    // and every one is still attached to its parent when it goes.
    EXPECT_EQ(log, (std::vector<std::string>{"second@parent", "inner@parent", "first@parent"}));
}

TEST(UiElement, FocusAndVisibilityFlagsFollowTheTree) {
    Tqo_Form w;
    auto* child = new Probe(&w, nullptr, "c");
    auto* grandchild = new Probe(child, nullptr, "g");
    // Written straight to the fields, so all three start focused whatever SetFocused does to the
    // rest of the tree.
    w.Focused = child->Focused = grandchild->Focused = true;
    // Clearing focus on a window clears its direct children only.
    w.SetFocused(false);
    EXPECT_FALSE(w.Focused);
    EXPECT_FALSE(child->Focused);
    EXPECT_TRUE(grandchild->Focused);
    // Hiding clears it everywhere; showing again does not restore it.
    w.SetVisible(true);
    EXPECT_TRUE(grandchild->Visible);
    w.SetVisible(false);
    EXPECT_FALSE(grandchild->Focused);
    // Visibility goes down the whole tree, unlike SetFocused, which stopped at the direct
    // children.
    EXPECT_FALSE(grandchild->Visible);
    w.SetVisible(true);
    EXPECT_FALSE(grandchild->Focused);
}

TEST(UiElement, LayoutRecordRoundTripsAndKeepsTheHintWithoutIt) {
    Probe src(nullptr, nullptr, "s");
    src.Tag = 7;
    src.SetBounds(1, 2, 3, 4);
    src.TextOffsetX = -3;
    src.Cursor = 9;
    src.BackColor = 0x1234;
    src.FontColor = 0x5678;
    src.CaptionColor = 0x9ABC;
    src.Caption = "中A";
    ByteString record;
    src.SaveToStream(record);
    // 36 + 6 + 4 + 3 + 1 = 50 bytes. The caption takes two for 中 and one for A, and the last byte
    // is the hint flag; with ShowHint off no hint text is stored.
    EXPECT_EQ(record.size(), 9u * 4 + 3 * 2 + 4 + 3 + 1);

    Probe dst(nullptr, nullptr, "d");
    dst.Hint = "kept";
    TLayoutReader in(record);
    dst.LoadFromStream(in);
    // Loading must use up exactly what saving wrote, because in a window's stream more data
    // follows each record but the last.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(dst.Tag, 7);
    EXPECT_EQ(dst.GetBoundsRect(), (platform::Rect{1, 2, 4, 6}));
    EXPECT_EQ(dst.TextOffsetX, -3);
    EXPECT_EQ(dst.Cursor, 9);
    EXPECT_EQ(dst.CaptionColor, 0x9ABC);
    EXPECT_EQ(dst.Caption, src.Caption);
    EXPECT_EQ(dst.Hint, "kept");

    src.ShowHint = true;
    src.Hint = "tip";
    record.clear();
    src.SaveToStream(record);
    TLayoutReader in2(record);
    dst.LoadFromStream(in2);
    EXPECT_TRUE(dst.ShowHint);
    EXPECT_EQ(dst.Hint, "tip");
}

TEST(UiElement, WindowLayoutStreamRecreatesLabelsAndEditors) {
    Tqo_Form w;
    w.SetBounds(10, 20, 100, 50);
    auto* label = new Tqo_Label(&w);
    label->Caption = "AA";
    auto* editor = new Tqo_Editor(&w);
    editor->Caption = "B";
    ByteString stream;
    w.SaveToStream(stream);

    Tqo_Form copy;
    TLayoutReader in(stream);
    copy.LoadFromStream(in);
    // Stops here on a wrong count, since the lines below index Children.
    ASSERT_EQ(copy.ChildCount, 2);
    EXPECT_NE(dynamic_cast<Tqo_Label*>(copy.Children[0]), nullptr);
    EXPECT_NE(dynamic_cast<Tqo_Editor*>(copy.Children[1]), nullptr);
    EXPECT_EQ(copy.Children[0]->Caption, "AA");
    EXPECT_EQ(copy.Children[1]->Caption, "B");
    EXPECT_EQ(copy.GetBoundsRect(), w.GetBoundsRect());
}

TEST(UiElement, DamagedLayoutStreamsRaiseReadErrors) {
    Tqo_Form w;
    new Tqo_Label(&w);
    ByteString good;
    w.SaveToStream(good);
    // The window's record: 9 int32, 3 uint16, the caption length (42..45), no caption,
    // the hint flag (46); then the child count at 47, the kind, the label's record.
    const std::size_t countAt = 47;
    // 47 + 4 + 4 + 47 = 102. The offsets patched below depend on this layout, so a changed record
    // format must stop the test here.
    ASSERT_EQ(good.size(), 47u + 4 + 4 + 47);

    std::vector<ByteString> bad;
    // The cuts leave nothing, part of the first int32, a record that ends before its third uint16,
    // and a stream short of its last byte.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{40}, good.size() - 1}) bad.push_back(good.substr(0, cut));
    ByteString hugeCaption = good;
    hugeCaption[44] = '\x7F';  // the caption length far past the end
    hugeCaption[45] = '\x7F';
    bad.push_back(hugeCaption);
    ByteString negative = good;
    negative.replace(countAt, 4, "\xFF\xFF\xFF\xFF");
    bad.push_back(negative);
    ByteString manyChildren = good;
    // The length 4 is passed because a plain literal would end at its first zero byte. Read low
    // byte first, the count is 65536, with data for one child.
    manyChildren.replace(countAt, 4, ByteString("\x00\x00\x01\x00", 4));
    bad.push_back(manyChildren);
    ByteString unknownKind = good;
    unknownKind.replace(countAt + 4, 4, ByteString("\x03\x00\x00\x00", 4));
    bad.push_back(unknownKind);

    for (std::size_t i = 0; i < bad.size(); ++i) {
        // A fresh form for each case, so what a failed load left behind cannot affect the next.
        Tqo_Form target;
        TLayoutReader in(bad[i]);
        EXPECT_THROW(target.LoadFromStream(in), ReadError) << "case " << i;
    }
}

using UiElementDraw = UiTest;

TEST_F(UiElementDraw, WindowPositionsChildrenFromItsClientOriginAndFirstChildWinsTheHover) {
    Tqo_Form w;
    w.SetBounds(100, 50, 80, 60);
    w.SetBorderWidth(4);
    EXPECT_EQ(w.GetClientOrigin(), (TPoint{104, 54}));
    w.SetBorderWidth(-3);
    EXPECT_EQ(w.BorderWidth, 0);
    w.SetBorderWidth(4);

    auto* top = new Probe(&w, nullptr, "top", test::kRed);
    top->SetBounds(10, 10, 10, 10);
    auto* below = new Probe(&w, nullptr, "below", test::kBlue);
    below->SetBounds(15, 15, 10, 10);
    handler_.AddForm(&w);
    handler_.SetFormVisible(&w, true);

    // On screen top starts at (114, 64) and below at (119, 69), each 10 wide and high, so (120,
    // 70) is in both and (127, 77) only in below.
    MoveTo(120, 70);  // inside both children
    EXPECT_EQ(surface_.PixelAt(114, 64), test::kRed);
    EXPECT_EQ(surface_.PixelAt(120, 70), test::kRed);  // the first child is drawn last
    EXPECT_EQ(surface_.PixelAt(127, 77), test::kBlue);
    EXPECT_EQ(handler_.Hovered, top);
    MoveTo(127, 77);
    EXPECT_EQ(handler_.Hovered, below);
    MoveTo(5, 5);
    EXPECT_EQ(handler_.Hovered, nullptr);
    // The form lives on the stack, so the handler must drop it before the test returns.
    handler_.RemoveForm(&w);
}

}  // namespace
}  // namespace qc
