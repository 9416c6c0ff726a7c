/*
 * Paints the control bar with its gauges and texts, and carries a typed chat line from the editor
 * to the network. SendChat makes the checks that the channels share and passes the line to
 * SendOnChannel, whose result decides whether the line enters the 20-entry history and leaves the
 * editor. Painting takes the character's values anew each time and derives the gauges, counters
 * and hover texts from them. LogMode, PanelCompact and RowsHidden are the shared layout switches:
 * the toggle buttons change them, and the painting code and the mail bird place themselves by
 * them.
 */
#include "windows/qo_selecttalker.h"
#include "windows/qo_controlform.h"
#include "windows/control_bar_gauges.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/chat_handlers.h"
#include "core/client_context.h"
#include "core/services/cart_service.h"
#include "core/debug_account.h"
#include "core/game_set.h"
#include "core/main_window_link.h"
#include "core/stage_session.h"
#include "core/dirty_words.h"
#include "base/single_state.h"
#include "engine/util/word_filter.h"
#include "net/chat_messages.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_050_088.h"
#include "net/out_message.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "net/qo_comm.h"
#include "scene/vy_scene.h"
#include "ui/b_widgets.h"
#include "ui/qo_editor.h"
#include "windows/qo_channelpop.h"
#include "windows/qo_infoform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_noteform2.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "engine/texts/game_texts.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "world/npcs.h"
#include "scene/scene_npc_services.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WindowsQoControlformInstances {
    Tqo_ControlForm* ControlForm = nullptr;
};

Tqo_ControlForm*& ControlForm() { return Instance<WindowsQoControlformInstances>().ControlForm; }

namespace {

constexpr int32_t kFullBarWidth = 136, kFullBarHeight = 15;
constexpr int32_t kCompactBarWidth = 31, kCompactBarHeight = 18;
constexpr std::array<int32_t, 7> kIconX{5, 28, 50, 71, 94, 115, 138};
// The icons' hover ranges (x, inclusive) in icon order: 饮食, 饮水, 金钱, 状态, 善恶, 学点, 实战.
constexpr std::array<std::pair<int32_t, int32_t>, 7> kIconHover{
    {{7, 22}, {28, 45}, {50, 66}, {72, 88}, {94, 110}, {117, 132}, {138, 155}}};
const auto kDoubleHours = TextPointers(EarthlyBranches);
constexpr std::array<uint16_t, 4> kGaugeBack{0x0540, 0xA800, 0xAD60, 0x0015};
constexpr std::array<const char*, 4> kGaugeLabel{"精 ", "气 ", "神 ", "内力 "};
// Inclusive x ranges from the bar's left edge, each slightly wider than the 31 pixels its compact
// gauge is painted with.
constexpr std::array<std::pair<int32_t, int32_t>, 4> kCompactHover{{{6, 37}, {44, 76}, {83, 116}, {123, 156}}};

// Text that is already wide enough comes back uncut, which also keeps the unsigned subtraction
// from wrapping.
ByteString PadLeft(const ByteString& s, std::size_t width) {
    return s.size() >= width ? s : ByteString(width - s.size(), ' ') + s;
}

// Draws the right-hand `len` columns of the picture at the gauge's left edge, so the picture's
// right end is always the tip. At half the maximum and w 136, len is 68 and the columns 68 to 136
// are used.
void DrawGauge(int32_t picture, int32_t x, int32_t y, int32_t w, int32_t h, int64_t c, int64_t m) {
    const int32_t len = GaugeLength(c, m, w);
    if (len <= 0) return;
    DrawMenuPictureRect(picture, x, y, platform::Rect{w - len, 0, w, h}, true);
}

// Left and top edges count, right and bottom ones do not, so two rectangles that share an edge
// never both match.
bool Inside(int32_t mx, int32_t my, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return mx >= x1 && mx < x2 && my >= y1 && my < y2;
}

}  // namespace

// A maximum below 1 is caught before the division. The division truncates: 500 of 1000 at width
// 136 gives 68, while 7 of 1000 gives 952 / 1000 = 0 and shows nothing.
int32_t GaugeLength(int64_t current, int64_t maximum, int32_t width) {
    if (maximum < 1 || current <= 0 || width <= 0) return 0;
    if (current >= maximum) return width;
    // Values are at most 32 bits: the product stays within 64.
    return static_cast<int32_t>(current * width / maximum);
}

// Without a unit the character's four values serve for both lists. With one, the first and third
// gauges stand full at 1000 and the second and fourth follow the unit. `bars` sets the painted
// lengths and `numbers` the hover texts; they can differ only for kind 15, where a force of 300 is
// painted as a full bar but reads 300/1000.
ShownGauges GaugesShown(const OwnCharacterService::HudValues& v,
                        const std::optional<ControlBarUnitLinks::OwnUnitValues>& unit) {
    ShownGauges g;
    if (!unit) {
        g.bars = {{{v.jing, v.jingMax}, {v.qi, v.qiMax}, {v.shen, v.shenMax}, {v.neili, v.neiliMax}}};
        g.numbers = g.bars;
        return g;
    }
    constexpr std::pair<int64_t, int64_t> kFull{1000, 1000};
    std::pair<int64_t, int64_t> qi{unit->value, unit->maximum};
    // Kind 15 measures life against 1,000; a unit without a maximum shows an empty bar.
    if (unit->kind == 15) qi = unit->maximum >= 1 ? std::pair<int64_t, int64_t>{unit->value, 1000} : std::pair<int64_t, int64_t>{0, 0};
    // Kind 13 brings its own maximum for the force; if that is 0, GaugeLength leaves the bar
    // empty.
    const int64_t forceMax = unit->kind == 13 ? unit->heroMaximum : 1000;
    const std::pair<int64_t, int64_t> force{unit->force, forceMax};
    g.bars = {kFull, qi, kFull, unit->kind == 15 ? kFull : force};
    g.numbers = {kFull, qi, kFull, force};
    g.textWidth = 120;
    return g;
}

// Each number is padded to five characters, so the text keeps its width while the position
// changes; a number of six digits widens it.
ByteString FormatCoordinates(int64_t x, int64_t y) {
    return PadLeft(IntToStr(x), 5) + "," + PadLeft(IntToStr(y), 5);
}

// Month, day and year-style counters start at 0, so month 0 and day 8 read as month 1, day 9. The
// additions are done in 64 bits so that the largest 32-bit value cannot overflow.
ByteString FormatCalendar(int32_t month, int32_t day, int32_t doubleHour, int32_t quarter) {
    const int64_t shownDay = int64_t{day} + 1;
    ByteString t = PadLeft(IntToStr(int64_t{month} + 1), 2) + "月";
    t += (shownDay < 10 ? "  " : " ") + IntToStr(shownDay) + "日";
    // An hour outside the twelve branches shows no name rather than reading past them.
    const ByteString hour = doubleHour >= 0 && doubleHour < 12 ? kDoubleHours[static_cast<std::size_t>(doubleHour)] : "";
    t += " " + hour + "时";
    t += " " + IntToStr(quarter) + "刻";
    return t;
}

Tqo_ControlForm::Tqo_ControlForm() {
    // Children are placed from this origin: the chat editor's top of -20 is 580 on the screen.
    SetBounds(0, 600, 800, 170);
    SetBorderWidth(0);
    Picture = MenuPictureIndex("yu003");
    const auto button = [this](int32_t x, int32_t y, int32_t w, int32_t h, const char* picture, Notification click) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(x, y, w, h);  // negative Tops: above the bar's origin
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = std::move(click);
        return b;
    };
    PanelToggle = button(20, -166, 19, 19, "yu011", [this] { ToggleGaugePanel(); });
    RowsToggle = button(344, -139, 21, 31, "yu004", [this] { ToggleShortcutRows(); });
    SecondLogButton = button(761, -165, 19, 19, "yu007", [this] { CycleSecondLog(); });
    BirdToggle = button(743, -160, 19, 18, "yu006", [this] { ToggleMailBird(); });
    Bird = new Tqo_BirdButton(this);
    // The bird reads the bar's LogMode through this pointer at each paint and so follows the
    // second message window without being told. The field must outlive the button's last paint.
    Bird->LogMode = &LogMode;

    Pics.fullBack = MenuPictureIndex("yu009");
    Pics.header = MenuPictureIndex("yu010");
    Pics.compactFrame = MenuPictureIndex("yu023");
    Pics.fullFrame = MenuPictureIndex("yu022");
    Pics.fullBars = {MenuPictureIndex("yu016"), MenuPictureIndex("yu017"), MenuPictureIndex("yu014"),
                     MenuPictureIndex("yu015")};
    Pics.compactBars = {MenuPictureIndex("yu020"), MenuPictureIndex("yu021"), MenuPictureIndex("yu018"),
                        MenuPictureIndex("yu019")};
    Pics.injuredBar = MenuPictureIndex("yu048");
    Pics.coldPoisonBar = MenuPictureIndex("yu055");
    for (std::size_t i = 0; i < Pics.statusIcons.size(); ++i) {
        char key[8];
        // The precision pads to three digits, so the first icon is yu041; with its end mark the
        // name takes 6 of the 8 bytes.
        std::snprintf(key, sizeof key, "yu%.3d", static_cast<int>(41 + i));
        Pics.statusIcons[i] = MenuPictureIndex(key);
    }
    Pics.rowTop = MenuPictureIndex("yu002");
    Pics.rowMiddle = MenuPictureIndex("yu003");
    Pics.rowBottom = MenuPictureIndex("yu001");
    Pics.clock = MenuPictureIndex("yu008");
    // Starts the chat gap at creation: a line entered within the first 2000 ms is not sent.
    LastChatTick = UiTick();

    ChatEditor = new Tqo_Editor(this);
    ChatEditor->SetBounds(259, -20, 277, 20);
    ChatEditor->SetMaxLength(84);
    ChatEditor->OnEnter = [this](uint16_t&, uint32_t) { SendChat(); };
    ChatEditor->OnPageUp = [this](uint16_t&, uint32_t) { HistoryBack(); };
    ChatEditor->OnPageDown = [this](uint16_t&, uint32_t) { HistoryForward(); };
    // The labels follow the connection's mode at the bar's creation.
    ChannelButton = new Tqo_DlgButton(this, CurrentChatMode() == ChatMode::CrossServer,
                                      Context().OwnCharacter().Hud().hasImmortalChannel);
    ChannelButton->OnFocusEditor = [this] {
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(ChatEditor);
    };
    ChannelPopButton = button(164, -20, 18, 18, "yu026", [] {
        if (ChannelPop() != nullptr) ChannelPop()->Popup(0, 0);
    });
    PageButtons = {button(528, -105, 18, 17, "yu024", [this] { PrevCommandPage(); }),
                   button(528, -85, 18, 17, "yu025", [this] { NextCommandPage(); }),
                   button(530, -60, 11, 13, "yu027", [this] { PrevShortcutPage(); }),
                   button(530, -38, 11, 13, "yu028", [this] { NextShortcutPage(); })};
    // The command row and the item row share the tags 0 to 7 and the 42-pixel pitch, so equal tags
    // stand above each other; tag 7 starts at 190 + 294 = 484.
    for (int32_t i = 0; i < 8; ++i) {
        auto* hot = new Tqo_TagButton(this);
        hot->SetBounds(190 + 42 * i, -102, 36, 36);
        hot->Tag = i;
        hot->OnClickId = [this](int32_t id) { RunCommandSlot(id); };
        hot->OnDrop = [this](Tqo_TagButton* source, Tqo_GrBasic* target) { DropCommandSlot(source, target); };
        CommandSlots[static_cast<std::size_t>(i)] = hot;
        auto* slot = new Tqo_ShortCutImage(this);
        slot->SetBounds(190 + 42 * i, -62, 36, 36);
        slot->Tag = i;
        slot->OnDrop = [this](Tqo_GrBasic* source, Tqo_Element* target) { DropItemSlot(source, target); };
        ItemSlots[static_cast<std::size_t>(i)] = slot;
    }
}

// Runs on the toggle and again at each paint, which brings the children's visibility back in line
// with RowsHidden. The toggle's two tops are the offsets at which PaintTexts draws the upper edge
// of the row frame.
void Tqo_ControlForm::ApplyRowLayout() {
    const bool shown = RowsHidden == 0;
    RowsToggle->Top = shown ? -139 : -53;
    // Only while the bar itself is shown: hiding the bar hides every child anyway.
    const bool visible = shown && Visible;
    for (Tqo_Button* b : PageButtons) b->SetVisible(visible);
    for (Tqo_TagButton* b : CommandSlots) b->SetVisible(visible);
    for (Tqo_ShortCutImage* s : ItemSlots) s->SetVisible(visible);
}

// ---- the chat line ----------------------------------------------------------------------------

namespace {

// The eight chat channels, then the ninth of the chat line's own list.
const std::array<const char*, 9> kNormalLabels = [] {
    std::array<const char*, 9> labels{};
    const auto channels = TextPointers(ChatChannelNames);
    for (std::size_t i = 0; i < channels.size(); ++i) labels[i] = channels[i];
    labels[8] = "天外飞仙";
    return labels;
}();
const auto kCrossLabels = TextPointers(ChatChannelNamesShort);
constexpr uint32_t kChatGapMs = 2000;

// Upper-cases the single-byte letters; two-byte characters stay as they are, so the key
// keeps the text's length and character boundaries.
ByteString UpperKey(const ByteString& text) {
    ByteString key = text;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto b = static_cast<uint8_t>(key[i]);
        // A byte from 0x80 up opens a two-byte character whose second byte can lie between 'a' and
        // 'z'; skipping that byte keeps the character from being turned into another one.
        if (b >= 0x80) {
            ++i;
            continue;
        }
        if (b >= 'a' && b <= 'z') key[i] = static_cast<char>(b - 'a' + 'A');
    }
    return key;
}

// The first position at which `word` starts a character of `s`, npos when none.
std::size_t FindAtCharacterStart(const ByteString& s, const ByteString& word) {
    if (word.empty()) return ByteString::npos;
    for (std::size_t i = 0; i + word.size() <= s.size();) {
        if (s.compare(i, word.size(), word) == 0) return i;
        i += static_cast<uint8_t>(s[i]) >= 0x80 && i + 1 < s.size() ? 2 : 1;
    }
    return ByteString::npos;
}

void Queue(const ByteString& message) {
    if (Commute() != nullptr) Commute()->QueueMessage(message);
}

}  // namespace

void SayNearbyInView(const ByteString& links, const ByteString& text) {
    StageSession* stage = CurrentSession();
    if (stage == nullptr) return;
    const std::vector<int32_t> ids = Context().World().NearbyIds();
    // The count travels as one byte: without the cap, 300 ids would wrap to 44 instead of being
    // given as 255.
    stage->SayNearby(static_cast<uint8_t>(std::min<std::size_t>(ids.size(), 255)), ids, links, text);
}

// The two lists differ in length, so the index is tested against the one in use. A negative index
// is turned away before the cast could make it huge.
ByteString ChatChannelLabel(bool crossServer, int32_t index) {
    if (index < 0) return {};
    const auto i = static_cast<std::size_t>(index);
    if (crossServer) return i < kCrossLabels.size() ? ByteString(kCrossLabels[i]) : ByteString();
    return i < kNormalLabels.size() ? ByteString(kNormalLabels[i]) : ByteString();
}

// The labels are fixed here for the button's life. Places without a channel get an empty text, so
// ShowChannel can index with whatever its clamp to 0-8 returns.
Tqo_DlgButton::Tqo_DlgButton(Tqo_GrBasic* parent, bool crossServer, bool immortalChannel)
    : Tqo_Button(parent), CrossServer(crossServer), ImmortalChannel(immortalChannel) {
    SetBounds(182, -20, 76, 20);
    SetFontColor(0xFFE0);
    for (std::size_t i = 0; i < ChannelLabels.size(); ++i) {
        if (crossServer) ChannelLabels[i] = i < kCrossLabels.size() ? kCrossLabels[i] : "";
        else ChannelLabels[i] = i < 8 || immortalChannel ? kNormalLabels[i] : "";
    }
    ShowChannel(0);
}

void Tqo_DlgButton::ShowChannel(int32_t channel) {
    Channel = std::clamp(channel, 0, 8);
    SetCaption(ChannelLabels[static_cast<std::size_t>(Channel)]);
}

void Tqo_DlgButton::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
}

// Goes one channel on: ordinary mode wraps from 6 to 0, the cross-server mode from 2 to 0. The
// focus then goes to the editor so that typing can continue.
void Tqo_DlgButton::MouseDown(uint32_t, int32_t, int32_t) {
    int32_t next = Channel + 1;
    if (next > (ImmortalChannel ? 8 : 7)) next = 0;
    if (CrossServer && next > 2) next = 0;
    if (next > 6) next = 0;
    ShowChannel(next);
    if (OnFocusEditor) OnFocusEditor();
}

// In the cross-server mode number 1 is the table channel and has no partner, so the talker window
// is left alone there.
void Tqo_ControlForm::SelectChannel(int32_t channel) {
    ChannelButton->ShowChannel(channel);
    if (ChannelButton->OnFocusEditor) ChannelButton->OnFocusEditor();
    // The whisper channel asks for its partner (the cross-server whisper is channel 3).
    if (channel == 1 && CurrentChatMode() != ChatMode::CrossServer && SelectTalkerForm() != nullptr)
        SelectTalkerForm()->ClearInput();
}

// Channels 7 and 8 are shown as 0 here. Unlike SelectChannel, this leaves the talker window
// untouched even for the whisper channel.
void Tqo_ControlForm::SetChannelButton(int32_t channel) {
    ChannelButton->ShowChannel(channel == 7 || channel == 8 ? 0 : channel);
    if (ChannelButton->OnFocusEditor) ChannelButton->OnFocusEditor();
}

// The history is a ring of 20 entries. SendChat stores at HistoryIndex and then moves it on, so
// after a line went into entry 5 the index is 6 and the first step back shows that line again.
void Tqo_ControlForm::HistoryBack() {
    HistoryIndex = HistoryIndex <= 0 ? 19 : HistoryIndex - 1;
    ChatEditor->SetText(ChatHistory[static_cast<std::size_t>(HistoryIndex)]);
}

void Tqo_ControlForm::HistoryForward() {
    HistoryIndex = HistoryIndex >= 19 ? 0 : HistoryIndex + 1;
    ChatEditor->SetText(ChatHistory[static_cast<std::size_t>(HistoryIndex)]);
}

ByteString Tqo_ControlForm::EditorLinkBlock() const { return GetEditorItemLinks(*ChatEditor); }

// Words are searched in `key`, and the same span is cut from `key` and text, so a position in one
// stays valid in the other. That needs equal lengths; a key of another length returns the text as
// it came.
ByteString Tqo_ControlForm::RemoveDirtyWords(const ByteString& text, const ByteString& key) {
    if (DirtyWord() == nullptr || key.size() != text.size()) return text;
    ByteString out = text, k = key;
    for (int32_t w = 0; w < DirtyWord()->WordCount(); ++w) {
        const ByteString& word = DirtyWord()->WordAt(w);
        // The search starts from the front after each cut, because joining the two sides can form
        // the word again. One word is cut at most 101 times.
        for (int n = 0; n < 101; ++n) {
            const std::size_t p = FindAtCharacterStart(k, word);
            if (p == ByteString::npos) break;
            k.erase(p, word.size());
            out.erase(p, word.size());
        }
    }
    // ContainsDirtyWord on the uncut text has the last say: when it finds nothing, the cuts made
    // above are dropped.
    return ContainsDirtyWord(text) ? out : text;
}

bool IsPrisonMap(int32_t mapId) {
    constexpr std::array<int32_t, 17> kPrisonMaps{98,   1206, 1802, 2106, 2206, 2446, 2505, 3102, 3207,
                                                  3406, 3504, 4103, 4306, 4385, 4505, 5102, 5202};
    return std::find(kPrisonMaps.begin(), kPrisonMaps.end(), mapId) != kPrisonMaps.end();
}

// Masked mode wins over a cross-server link, and having no connection counts as normal.
Tqo_ControlForm::ChatMode Tqo_ControlForm::CurrentChatMode() {
    if (Commute() == nullptr) return ChatMode::Normal;
    if (Commute()->MaskedMode()) return ChatMode::Masked;
    return Commute()->CrossServerLink != 0 ? ChatMode::CrossServer : ChatMode::Normal;
}

namespace {

// The repeat check of the world channel: false (with "换个话题吧") when the same line
// went out three times in a row.
bool PassesRepeatCheck(const ByteString& text, MessageLogService& log) {
    if (GameSet() == nullptr) return true;
    // The raw line is stored, and either the trimmed or the raw new line may equal it: after "hi",
    // a "hi" with blanks around it is still a repeat.
    ByteString trimmed = text;
    while (!trimmed.empty() && static_cast<uint8_t>(trimmed.back()) <= ' ') trimmed.pop_back();
    while (!trimmed.empty() && static_cast<uint8_t>(trimmed.front()) <= ' ') trimmed.erase(0, 1);
    if (trimmed == GameSet()->LastWorldText || text == GameSet()->LastWorldText) {
        // A new line sets the count to 0 and its next two repeats raise it to 1 and 2; the fourth
        // sending in a row is refused. The count then stays until a different line arrives.
        if (GameSet()->WorldRepeatCount >= 2) {
            log.AddNote("换个话题吧", 0);
            return false;
        }
        GameSet()->WorldRepeatCount += 1;
    } else {
        GameSet()->LastWorldText = text;
        GameSet()->WorldRepeatCount = 0;
    }
    return true;
}

// Water taken by a channel's line, unless an exemption lifts the cost or the day of the
// water or a master follower keeps it.
void TakeWater(const OwnCharacterService::HudValues& v, int32_t points) {
    if (v.waterExempt || v.waterKept) return;
    // The subtraction is signed so that it can fall below zero before the maximum lifts it: 1 left
    // and 2 taken stores 0.
    Context().OwnCharacter().SetAttribute(54, std::max<int32_t>(0, int32_t{v.water} - points));
}

}  // namespace

// An empty result means that a note has already told the player why. SendOnChannel still returns
// true then, so the line leaves the editor and enters the history.
std::optional<ByteString> Tqo_ControlForm::WhisperPartner(MessageLogService& log) {
    ByteString partner;
    if (TalkTargetId == 0) {
        log.AddNote("未选定交谈对象", 0);
        return std::nullopt;
    }
    if (!Context().World().PlayerName(TalkTargetId, partner)) {
        log.AddNote("此人不在线上", 0);
        return std::nullopt;
    }
    return partner;
}

// False keeps the line in the editor and out of the history; true means it is dealt with, which
// includes refusals such as too little water. The server gets `sent`, the filtered line, while the
// player's own log echoes `text`.
bool Tqo_ControlForm::SendOnChannel(int32_t channel, const ByteString& text, const ByteString& key,
                                    const HudValues& v) {
    MessageLogService& log = Context().MessageLog();
    const ByteString sent = RemoveDirtyWords(text, key);
    const ByteString links = EditorLinkBlock();
    const ChatMode mode = CurrentChatMode();
    const bool masked = mode == ChatMode::Masked;
    const auto echo = [&](const char* tag, uint8_t kind, bool flag) {
        log.AddChatLineFrom(ByteString(tag) + v.name + ": " + text, kind, flag, -1);
    };
    const auto whisperEcho = [&](const ByteString& partner, bool flag) {
        log.AddChatLineFrom("<密>" + v.name + "->" + partner + ": " + text, 3, flag, -1);
        if (GameSet() != nullptr && GameSet()->PrivateChannelOpen == 0) log.AddNote("你的密频没有打开喔！", 0);
    };

    // The channel numbers have their own meaning here: the whisper is 3, not 1. Each case returns,
    // so the switch further down runs only in normal or masked mode.
    if (mode == ChatMode::CrossServer) {
        // The room's messages go on the normal queue; the editor's item links stay behind.
        switch (channel) {
            case 0:
                if (PublicChatAllowed() == 0) return false;
                if (!PassesRepeatCheck(text, log)) return false;
                Queue(BuildTableSay(1, sent));
                echo("<全>", 1, true);
                return true;
            case 1:
                Queue(BuildTableSay(2, sent));
                echo("<桌>", 7, true);
                return true;
            case 2:
                if (PublicChatAllowed() == 0) return false;
                Queue(BuildTableSay(3, sent));
                echo("<队>", 5, true);
                return true;
            case 3:
                if (const auto partner = WhisperPartner(log)) {
                    Queue(BuildTableWhisper(TalkTargetId, sent));
                    whisperEcho(*partner, true);
                }
                return true;
            default:
                return true;
        }
    }

    switch (channel) {
        case 0: {
            if (PublicChatAllowed() == 0) return false;
            // Comes after the mute test because the check itself counts the line as said; a muted
            // line must not use up a repeat.
            if (!PassesRepeatCheck(text, log)) return false;
            // Only masked characters with more than 100 battle experience pay. With 4 water the
            // line is refused, with 5 it goes out and 0 is left; waterKept spares the deduction
            // but not the minimum of 5.
            const bool costs = masked && v.battleExperience > 100 && !v.waterExempt;
            if (costs && v.water < 5) {
                log.AddNote("饮水度不足", 0);
                return true;
            }
            if (StageSession* stage = CurrentSession()) stage->SayToWorld(links, sent);
            echo("<全>", 1, false);
            if (costs) TakeWater(v, 5);
            return true;
        }
        case 1:
            if (const auto partner = WhisperPartner(log)) {
                if (StageSession* stage = CurrentSession()) stage->Whisper(TalkTargetId, links, sent);
                whisperEcho(*partner, false);
            }
            return true;
        case 2:
            // Riding a cart, the fellow passengers hear the line (without the item links);
            // otherwise the characters in view do.
            if (const std::optional<ByteString> riders = Context().Carts().FellowPassengers()) {
                if (MsgSender() != nullptr) SendNearbyChat(*MsgSender(), *riders, sent);
            } else {
                SayNearbyInView(links, sent);
            }
            // The masked echo uses a fixed name, since `echo` would print the character's own.
            if (masked) log.AddChatLineFrom("<轻>蒙面人: " + text, 7, false, -1);
            else echo("<轻>", 7, false);
            Context().World().ShowOwnSpeech(text);
            return true;
        case 3:
            if (PublicChatAllowed() == 0 || v.sectId == 0) return false;
            // Applies in normal and masked mode alike. With 3 water the line goes out and
            // TakeWater leaves 1, unless waterKept holds it.
            if (!v.waterExempt && v.water < 2) {
                log.AddNote("饮水度不足", 0);
                return true;
            }
            if (StageSession* stage = CurrentSession()) stage->SayToSect(links, sent);
            echo("<门>", 4, false);
            TakeWater(v, 2);
            return true;
        case 4:
            if (PublicChatAllowed() == 0 || v.orgId == 0) return false;
            if (masked && !v.waterExempt && v.water < 2) {
                log.AddNote("饮水度不足", 0);
                return true;
            }
            if (StageSession* stage = CurrentSession()) stage->SayToOrganisation(links, sent);
            echo("<组>", 5, false);
            return true;
        case 5:
            // Masked mode waives both tests; otherwise a party id of 0 keeps the line in the
            // editor.
            if (!masked && (PublicChatAllowed() == 0 || v.partyId == 0)) return false;
            if (StageSession* stage = CurrentSession()) stage->SayToParty(links, sent);
            echo("<队>", 6, false);
            return true;
        case 6: {
            // The friends marked for friend chat; the builder sends the line to those in
            // the player list.
            if (OutgoingWorldView().MarkedFriendNames().empty()) {
                log.AddNote("请在好友名单设定交谈的朋友", 0);
                return true;
            }
            if (MsgSender() != nullptr) SendFriendsChat(*MsgSender(), links, sent);
            echo("<友>", 13, false);
            return true;
        }
        case 7:
            // Nothing is sent or logged while masked, but the line still counts as dealt with and
            // is cleared from the editor.
            if (masked) return true;
            if (StageSession* stage = CurrentSession()) stage->SayToCustomerService(sent);
            echo("<客>", 7, false);
            return true;
        case 8:
            if (masked) return true;
            if (PublicChatAllowed() == 0) return false;
            if (StageSession* stage = CurrentSession()) stage->SayToImmortals(links, sent);
            echo("<仙>", 0, true);
            return true;
        default:
            return true;
    }
}

void Tqo_ControlForm::SendChat() {
    const uint32_t tick = UiTick();
    // Unsigned subtraction stays right when the tick wraps: from 0xFFFFFF00 to 0x00000700 it gives
    // 2048, which is past the gap.
    if (tick - LastChatTick < kChatGapMs) return;
    // The upper-cased key lets a listed word in capitals match whatever case the player typed.
    if (ContainsDirtyWord(ChatEditor->Text))
        ChatEditor->SetText(RemoveDirtyWords(ChatEditor->Text, UpperKey(ChatEditor->Text)));
    const HudValues v = Context().OwnCharacter().Hud();
    // Returns before LastChatTick is set, so a refusal here does not start a new gap, and the line
    // stays in the editor.
    if (v.states[9] > 70) {
        Context().MessageLog().AddNote("昏迷中......", 0);
        return;
    }
    if (ChatEditor->Text.empty()) return;
    // From here on the attempt costs the 2000 ms gap even when a mute, a prison map or the channel
    // itself refuses the line.
    LastChatTick = tick;
    const int32_t channel = ChannelButton->Channel;
    // A full mute leaves only the customer-service channel.
    if (channel != 7 && ChatAllowed() == 0) return;
    // With the text as its own key, this pass finds listed words that contain small letters, which
    // an upper-cased key cannot match.
    ChatEditor->SetText(RemoveDirtyWords(ChatEditor->Text, ChatEditor->Text));
    const ByteString text = ChatEditor->Text;
    // An empty key switches off the filter in SendOnChannel, so a line with item links is not cut
    // there a second time.
    const ByteString key = ChatEditor->LinkCount > 0 ? ByteString() : UpperKey(text);
    if ((channel == 0 || channel == 3 || channel == 4 || channel == 5) && IsPrisonMap(Context().OwnCharacter().MapId())) {
        Context().MessageLog().AddNote(
            "被关在监狱内的玩家，仅能使用\"传音入密\",\"轻声细语\"和\"好友交谈\"频道", 0);
        return;
    }
    if (NoteForm() != nullptr) {
        NoteForm()->DisplayMode = 1;
        NoteForm()->HistoryShown = true;
    }
    if (!SendOnChannel(channel, text, key, v)) return;
    // The entry at HistoryIndex is overwritten, so a line sent after paging through the history
    // replaces the entry shown last.
    ChatHistory[static_cast<std::size_t>(HistoryIndex)] = text;
    HistoryIndex = HistoryIndex >= 19 ? 0 : HistoryIndex + 1;
    ChatEditor->Clear();
}

// ---- the mail bird ------------------------------------------------------------------------------

Tqo_BirdButton::Tqo_BirdButton(Tqo_GrBasic* parent) : Tqo_GrBasic(parent) {
    // Placed on the screen at (668, 408): the bar's origin is the bottom-left corner.
    SetBounds(668, -192, 132, 158);
    Sheets = {MenuPictureIndex("yu029"), MenuPictureIndex("yu030"), MenuPictureIndex("yu058")};
    Sheet = Sheets[0];
}

// Restarts the animation at frame 0 with a fresh tick. State 2 plays the second sheet and other
// states the first; in state 0 Paint draws nothing.
void Tqo_BirdButton::SetState(uint8_t state) {
    BirdState = state;
    Sheet = state == 2 ? Sheets[1] : Sheets[0];
    Frame = 0;
    FrameTick = UiTick();
}

void Tqo_BirdButton::SetNewMail(bool flag) {
    NewMail = flag ? 1 : 0;
    if (flag) SetState(1);
    else Sheet = Sheets[1];
}

void Tqo_BirdButton::Paint() {
    if (BirdState == 0) return;
    const uint32_t now = UiTick();
    // At most one frame per paint, and no sooner than 120 ms after the last. With MailBusy at 1
    // the frames end up looping from 6 to 9; otherwise state 1 runs to frame 12 and other states
    // to 7, and the last frame stays.
    if (now - FrameTick > 120) {
        FrameTick = now;
        if (MailBusy == 1) {
            Frame += 1;
            if (Frame >= 10) Frame = 6;
        } else if (Frame < (BirdState == 1 ? 12 : 7)) {
            Frame += 1;
        }
    }
    // Above the second message window while it is shown.
    const int32_t x = 668;
    // The fallback of 600 gives 600 - 192 = 408, so the bird stands at the same height whether the
    // window is hidden or does not exist.
    const int32_t y = LogMode != nullptr && *LogMode == 0 ? SecondLogTopOr(0, 600) - 192 : 408;
    // At the last frame of state 1 the third sheet is drawn whole instead of a cut frame, as long
    // as LandedFrame is 0.
    if (BirdState == 1 && Frame == 12 && LandedFrame == 0) {
        DrawMenuPicture(Sheets[2], x, y, true);
        return;
    }
    // The frames are 132 wide and lie side by side: frame 3 is cut from x 396 to 528.
    DrawMenuPictureRect(Sheet, x, y, platform::Rect{132 * Frame, 0, 132 * Frame + 132, 158}, true);
}

void Tqo_BirdButton::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Only the landed bird takes clicks, in a 42 x 23 area.
    const int32_t top = LogMode != nullptr && *LogMode == 0 ? SecondLogTopOr(0, 600) - 75 : 525;
    if (BirdState == 1 && Frame == 12 && Inside(handler.MouseX, handler.MouseY, 680, top, 722, top + 23))
        handler.SetHovered(this);
}

// With new mail waiting, a press sends a message to the server and opens nothing here; the mail
// editor opens only without new mail. A press while MailBusy is set does nothing.
void Tqo_BirdButton::MouseDown(uint32_t, int32_t, int32_t) {
    if (ChatAllowed() == 0 || PublicChatAllowed() == 0) {
        Context().MessageLog().AddNote("您已经被禁言了", 0);
        return;
    }
    if (MailBusy != 0) return;
    if (NewMail != 0) {
        if (MsgSender() != nullptr) SendBirdMessage(*MsgSender());
        return;
    }
    NpcWindows().Open("economy", "TRud_EditMailForm", NpcWindowCall{"OpenFromMailButton", {}, {}, {}});
}

// State 1 changes to 2, any other state, 0 included, to 1.
void Tqo_ControlForm::ToggleMailBird() { Bird->SetState(Bird->BirdState == 1 ? 2 : 1); }

void Tqo_ControlForm::ToggleGaugePanel() {
    PanelCompact = PanelCompact != 0 ? 0 : 1;
    // Keeps the toggle 8 pixels below the top of the header picture, which PaintPanel draws at -66
    // when compact and at -174 otherwise.
    PanelToggle->Top = PanelCompact != 0 ? -58 : -166;
}

void Tqo_ControlForm::ToggleShortcutRows() {
    RowsHidden = RowsHidden != 0 ? 0 : 1;
    ApplyRowLayout();
}

void Tqo_ControlForm::CycleSecondLog() {
    // The mode runs 0, 1, 2, 0, and the branch goes by the old value: leaving 2 shows the second
    // window, the other two steps hide it.
    const uint8_t old = LogMode;
    LogMode = static_cast<uint8_t>(old + 1);
    if (old == 2) {
        if (NoteForm2() != nullptr) {
            NoteForm2()->SetVisible(true);
            // Turns a screen position into one relative to the bar: a window top of 500 gives 500
            // - 657 = -157, which is 443 on the screen, 57 above the window. The hidden case uses
            // the same 57 above the bar's origin.
            PlaceLogButtons(NoteForm2()->Top - 657, NoteForm2()->Top - 652);
        }
    } else {
        if (NoteForm2() != nullptr) NoteForm2()->SetVisible(false);
        PlaceLogButtons(-57, -52);
    }
    if (LogMode > 2) LogMode = 0;
}

void Tqo_ControlForm::PlaceLogButtons(int32_t secondLogTop, int32_t birdToggleTop) {
    SecondLogButton->SetBounds(761, secondLogTop, 19, 19);
    BirdToggle->SetBounds(743, birdToggleTop, 19, 18);
}

// `hidden` is returned for the other modes and also while the window does not exist, so a caller
// can apply one offset to either result.
int32_t SecondLogTopOr(uint8_t logMode, int32_t hidden) {
    if (logMode == 0 && NoteForm2() != nullptr) return NoteForm2()->Top;
    return hidden;
}

bool Tqo_ControlForm::DebugLineShown(const HudValues& v) const {
    return RowsHidden == 0 && v.hasImmortalChannel && IsDebugAccount(0);
}

bool Tqo_ControlForm::HasAnyStatus(const HudValues& v) {
    // Entry 0 is skipped here and in BuildStatusText, so a value there does not count as a
    // condition.
    for (std::size_t i = 1; i < v.states.size(); ++i)
        if (v.states[i] != 0) return true;
    return false;
}

// Conditions are listed in index order with a blank after each; ConditionNames must therefore have
// an entry for each index of v.states. With nothing to list the text is a word for none.
ByteString Tqo_ControlForm::BuildStatusText(const HudValues& v) {
    ByteString t;
    for (std::size_t i = 1; i < v.states.size(); ++i)
        if (v.states[i] != 0) t += ByteString(ConditionNames[i]) + " ";
    // The character sheet's two poison-resistance words.
    if (InfoForm() != nullptr) {
        if (!InfoForm()->OrdinaryPoisonText.empty()) t += InfoForm()->OrdinaryPoisonText + " ";
        if (!InfoForm()->ItemPoisonText.empty()) t += InfoForm()->ItemPoisonText + " ";
    }
    if (v.pregnancy != 0) t += "怀孕中";
    return t.empty() ? ByteString("无") : t;
}

// When both conditions hold, the injured bar wins. These two pictures serve the full and the
// compact layout alike.
int32_t Tqo_ControlForm::QiBar(const HudValues& v, bool compact) const {
    if (v.states[23] >= 1) return Pics.injuredBar;
    if (v.states[27] >= 1) return Pics.coldPoisonBar;
    return compact ? Pics.compactBars[1] : Pics.fullBars[1];
}

void Tqo_ControlForm::PaintPanel(const HudValues& v) {
    const std::array<std::pair<int64_t, int64_t>, 4> values = GaugesShown(v, ControlBarUnitSlot().Get().OwnUnit()).bars;
    if (PanelCompact == 0) {
        DrawMenuPicture(Pics.fullBack, Left, Top - 108, true);
        DrawMenuPicture(Pics.header, Left, Top - 174, true);
        for (std::size_t i = 0; i < Pics.statusIcons.size(); ++i)
            DrawMenuPicture(Pics.statusIcons[i], Left + kIconX[i], Top - 131, true);
        // The frames come first and the fills go over them, 5 pixels further right and 3 lower:
        // the second frame is at Top - 77 and its fill at Top - 74.
        for (int32_t i = 0; i < 4; ++i) DrawMenuPicture(Pics.fullFrame, Left + 8, Top - 100 + 23 * i, true);
        for (std::size_t i = 0; i < 4; ++i) {
            const int32_t pic = i == 1 ? QiBar(v, false) : Pics.fullBars[i];
            DrawGauge(pic, Left + 13, Top - 97 + 23 * static_cast<int32_t>(i), kFullBarWidth, kFullBarHeight,
                      values[i].first, values[i].second);
        }
    } else {
        DrawMenuPicture(Pics.header, Left, Top - 66, true);
        for (int32_t i = 0; i < 4; ++i) DrawMenuPicture(Pics.compactFrame, Left + 2 + 39 * i, Top - 27, true);
        constexpr std::array<int32_t, 4> xs{6, 46, 85, 124};
        for (std::size_t i = 0; i < 4; ++i) {
            const int32_t pic = i == 1 ? QiBar(v, true) : Pics.compactBars[i];
            DrawGauge(pic, Left + xs[i], Top - 24, kCompactBarWidth, kCompactBarHeight, values[i].first,
                      values[i].second);
        }
    }
}

void Tqo_ControlForm::PaintTexts(const HudValues& v) {
    if (RowsHidden == 0) {
        DrawMenuPicture(Pics.rowTop, Left + 162, Top - 139, true);
        DrawMenuPicture(Pics.rowMiddle, Left + 162, Top - 108, true);
        DrawMenuPicture(Pics.rowBottom, Left + 162, Top - 22, true);
        DrawSizedText(0, Left + 169, Top - 96, 0, 0xFFFF, 0x0841, 16, 15, IntToStr(ShownCommandPage()), true);
    } else {
        DrawMenuPicture(Pics.rowTop, Left + 162, Top - 53, true);
        DrawMenuPicture(Pics.rowBottom, Left + 162, Top - 22, true);
    }
    // The debug line of the developer characters, with the rows shown.
    if (DebugLineShown(v)) {
        DrawSizedText(0, Left + 192, Top - 90, 0, 0xF800, 0, 200, 20, IntToStr(Context().Scene().CurrentMapId()), true);
        // The scene-map handler's current text: the name of the scene map it loaded last.
        // Its label had come through as Big5 bytes read as GBK ("战" restored).
        const ByteString sceneText = VySceneHandle() ? VySceneHandle()->LoadedName : ByteString();
        DrawSizedText(0, Left + 192, Top - 70, 0, 0xF800, 0, 300, 20, "战:" + sceneText, true);
    }
    // Without the rows the frame's upper edge is 139 - 53 = 86 pixels lower, and the line of
    // place, coordinates and calendar moves with it, from Top - 130 to Top - 44.
    const int32_t a = RowsHidden != 0 ? 86 : 0;
    // The clock stands above the second message window while that is shown, otherwise above the
    // bar's own top.
    const int32_t y0 = SecondLogTopOr(LogMode, Top);
    DrawMenuPicture(Pics.clock, Left + 548, y0 - 66, true);
    const platform::LocalDateTime now = platform::CurrentClock().LocalNow();
    char hhmm[16];
    std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", now.hour % 100, now.minute % 100);
    DrawSizedText(0, Left + 690, y0 - 42, 0, 0xFFFF, 0x0841, 80, 20, hhmm, true);

    const SceneService::CalendarValues cal = Context().Scene().Calendar();
    const int32_t y = Top + a - 130;
    // The place name follows the map the scene entered.
    if (SceneCtrl()) PlaceName = SceneCtrl()->PlaceText;
    DrawSizedText(0, Left + 174, y, 0, 0xFFFF, 0, 200, 20, PlaceName, true);
    DrawSizedText(0, Left + 234, y, 0, 0xFFFF, 0, 200, 20,
                  FormatCoordinates(int64_t{v.mapX} + cal.offsetX, int64_t{v.mapY} + cal.offsetY), true);
    DrawSizedText(0, Left + 386, y, 0, 0xFFFF, 0, 300, 20,
                  FormatCalendar(cal.month, cal.day, cal.doubleHour, cal.quarter), true);
    // The event and battle counters are drawn by the counters' own code (qo_controlform_counters).
    ApplyRowLayout();
}

void Tqo_ControlForm::Paint() {
    const HudValues v = Context().OwnCharacter().Hud();
    PaintPanel(v);
    PaintTexts(v);
    DrawCounters(v);
}

void Tqo_ControlForm::DrawCounters(const HudValues& v) {
    // The event counters are drawn on each call, with 0 NPCs when there is no manager; the battle
    // counters also need a fight record.
    const int32_t npcCount = NpcManager() != nullptr ? NpcManager()->Count : 0;
    DrawCounterTexts(EventCounterTexts(Counters, LogMode, v.hasImmortalChannel, npcCount));
    BattleService& battle = Context().Battle();
    if (battle.FightRecord() == nullptr) return;
    DrawCounterTexts(BattleCounterTexts(Counters, battle.RunningFightKind(), battle.WarMapNumber(), TickNow(),
                                        *BarCounterSources(), BirdToggle != nullptr ? BirdToggle->Top : 0));
}

void Tqo_ControlForm::DrawHoverTexts(const HudValues& v, Tqo_MenuHandler& handler) {
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    // Clock hover: the system date and the game year.
    const int32_t y0 = SecondLogTopOr(LogMode, Top);
    // The hover area is 14 pixels high over the shown second window and 43 pixels high otherwise.
    if (Inside(mx, my, Left + 690, y0 - 42, Left + 730, LogMode == 0 ? y0 - 28 : y0 + 1)) {
        const platform::LocalDateTime now = platform::CurrentClock().LocalNow();
        const ByteString date = IntToStr(now.year) + "年" + IntToStr(now.month) + "月" + IntToStr(now.day) + "日" +
                                "沧岚" + IntToStr(int64_t{Context().Scene().Calendar().year} + 1) + "年";
        DrawSizedText(0, Left + 580, y0 - 42, 0, 0xFFFF, 0x0841, 200, 20, date, true);
    }
    // Beside the clock over the shown second window: the keyboard's input-method label.
    if (LogMode == 0 && !MainWindowLink().ImeLabel.empty())
        DrawSizedText(0, Left + 765, y0 - 42, 0, 0xFFFF, 0x0841, 35, 20, MainWindowLink().ImeLabel, false);
    if (PanelCompact == 0 && my >= Top - 133 && my <= Top - 115) {
        const std::array<ByteString, 7> texts{
            "饮食 " + IntToStr(v.food),          "饮水 " + IntToStr(v.water),
            "金钱 " + IntToStr(v.money),         "状态 " + BuildStatusText(v),
            "善恶 " + IntToStr(v.morality),      "学点 " + IntToStr(v.learningPoints),
            "实战 " + IntToStr(v.battleExperience)};
        for (std::size_t i = 0; i < kIconHover.size(); ++i) {
            if (mx < Left + kIconHover[i].first || mx > Left + kIconHover[i].second) continue;
            // The condition text, entry 3, can list several words and so gets 450 pixels instead
            // of 120.
            DrawSizedText(0, Left + kIconHover[i].first, Top - 149, 0, 0xFFFF, 0x001F, i == 3 ? 450 : 120, 20,
                          texts[i], false);
            break;
        }
    }
    const ShownGauges gauges = GaugesShown(v, ControlBarUnitSlot().Get().OwnUnit());
    std::array<ByteString, 4> numbers;
    for (std::size_t i = 0; i < 4; ++i)
        numbers[i] = kGaugeLabel[i] + IntToStr(gauges.numbers[i].first) + "/" + IntToStr(gauges.numbers[i].second);
    const int32_t width = gauges.textWidth;
    // Holding Ctrl over the full panel writes the four numbers onto their gauges at once; the
    // return keeps a hover text from being added to them.
    if (PanelCompact == 0 && CtrlHeld != 0) {
        for (std::size_t i = 0; i < 4; ++i)
            DrawSizedText(0, 13, Top - 97 + 23 * static_cast<int32_t>(i), 0, 0xFFFF, kGaugeBack[i], width, 20,
                          numbers[i], false);
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const int32_t k = static_cast<int32_t>(i);
        // The full layout tests the painted area of 136 x 15 pixels. In the compact layout a held
        // Ctrl suppresses the text.
        const bool hit =
            PanelCompact == 0
                ? Inside(mx, my, Left + 13, Top - 97 + 23 * k, Left + 149, Top - 82 + 23 * k)
                : CtrlHeld == 0 && my >= Top - 25 && my <= Top - 4 && mx >= Left + kCompactHover[i].first &&
                      mx <= Left + kCompactHover[i].second;
        if (hit) {
            DrawSizedText(0, mx, my - 15, 0, 0xFFFF, kGaugeBack[i], width, 20, numbers[i], false);
            break;
        }
    }
}

void Tqo_ControlForm::DrawRowTexts(Tqo_MenuHandler& handler) {
    if (RowsHidden != 0) return;
    const uint16_t itemPage = ShownItemPage();
    // A single-digit page gets a leading zero, so page 3 reads 03.
    const ByteString page = itemPage < 10 ? "0" + IntToStr(itemPage) : IntToStr(itemPage);
    DrawSizedText(0, Left + 166, Top - 50, 0, 0xFFFF, 0x0841, 16, 15, page, true);
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    struct Hint {
        int32_t x1, y1, x2, y2;
        const char* text;
        int32_t y;
    };
    // Neighbouring areas overlap, and the first match wins through the break: at x 530 and y Top -
    // 45 both of the first two contain the mouse, and the first one's text is drawn.
    const std::array<Hint, 4> hints{{{528, Top - 63, 545, Top - 42, "Ctrl+←", Top - 62},
                                     {528, Top - 46, 570, Top - 26, "Ctrl+→", Top - 41},
                                     {528, Top - 105, 545, Top - 88, "Ctrl+↑", Top - 102},
                                     {528, Top - 88, 570, Top - 68, "Ctrl+↓", Top - 85}}};
    for (const Hint& h : hints) {
        if (!Inside(mx, my, h.x1, h.y1, h.x2, h.y2)) continue;
        DrawSizedText(0, 548, h.y, 0, 0xFFFF, 0x001F, 120, 20, h.text, false);
        break;
    }
}

// Paint comes before the form's own drawing because it also applies the row layout, so a change of
// RowsHidden shows in the same frame. The row and hover texts are drawn last, over what is already
// there.
void Tqo_ControlForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Screen pixels over the item slots, whose tops are at 600 - 62 = 538; with the rows hidden
    // the area does not count.
    if (RowsHidden == 0 && Inside(handler.MouseX, handler.MouseY, 190, 537, 518, 569)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    DrawRowTexts(handler);
    DrawHoverTexts(Context().OwnCharacter().Hud(), handler);
}

}  // namespace qc
