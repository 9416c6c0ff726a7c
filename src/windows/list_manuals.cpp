/*
 * Lets the player pick a book from a long list and sends the matching bind or exchange request.
 * Binding runs in three steps: the kind list, the book list of that kind, then the checks and the
 * request; the kind and ids chosen in the second step are kept in one shared instance for the
 * third. The exchange skips that state and reads the fixed classics list directly. In both, a line
 * is matched to a book by position alone, so the lines shown and the id list must keep the same
 * order and length.
 */
#include "windows/list_manuals.h"

#include <array>
#include <cstdio>

#include "base/byte_io.h"
#include "base/bytestring.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/code_tables.h"
#include "engine/texts/game_texts.h"
#include "net/out_code_158.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Kind is 0 and Ids is empty until a kind has been chosen, so a book choice made before that finds
// no id and ends there.
struct WindowsBookBindingInstance {
    uint8_t Kind = 0;
    std::vector<uint16_t> Ids;
};

WindowsBookBindingInstance& Binding() { return Instance<WindowsBookBindingInstance>(); }

struct BookIdRange {
    uint16_t first;
    uint16_t last;
};

std::vector<uint16_t> ExpandBookIds(std::initializer_list<BookIdRange> ranges) {
    std::vector<uint16_t> out;
    // Both ends belong to the range: {57007, 57018} adds 12 ids. The counter is wider than the
    // 16-bit ids so that a range ending at 65535 would still stop.
    for (const BookIdRange& r : ranges)
        for (uint32_t id = r.first; id <= r.last; ++id) out.push_back(static_cast<uint16_t>(id));
    return out;
}

void BookNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// An id that the item table lacks gives an empty name. Callers still add a line for it, which
// keeps the later lines in step with their ids.
ByteString BookName(uint16_t id) {
    if (ItemIndexOfId(id) == 0) return {};
    return ByteString(ItemRecordOfId(id).Name.Str());
}

// Counts occupied places, not quantities: an entry adds one whatever amount it stands for. The
// matcher is a plain function pointer and cannot capture, so a wanted id has to travel through
// `arg`; the range matchers ignore it. Without an own role the count is 0, which fails the minimum
// checks below.
int32_t CountBagThree(bool (*match)(uint16_t, uint16_t), uint16_t arg) {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return 0;
    int32_t n = 0;
    for (const TRoleItem& e : role->Bag(3).Places)
        if (e.ItemId != 0 && match(e.Id(), arg)) ++n;
    return n;
}

// The scrolled book list of the binding and exchange lists.
TMav_Form& BookList(const char* title) {
    if (Mav_Form() == nullptr) throw PlainError("memory not load");
    TMav_Form& f = *Mav_Form();
    f.SetBounds(280, 140, kItemListGroundWidth, kItemListGroundHeight);
    f.BackPicture = "cwugon2";
    f.Title = title;
    f.TitleColor = 2113;
    f.TitleY = 42;
    f.LineColor = 31;
    return f;
}

void ShowBookList(TMav_Form& f) {
    f.ShowListPopup(2);
    f.SetLineSpacing(20);
    // The list top acts on plain lists only; the scrolled list keeps its own.
    f.SetListTop(58);
}

// Packs the remembered tool into five bytes: the item id, a second 16-bit word and one more byte.
// The fields are read when the request is built, so they must still describe the tool that opened
// the list.
ByteString ToolEntry() {
    const CommandPanelFields& c = CommandPanel();
    ByteWriter w;
    w.UInt16(c.RememberedItemId);
    w.UInt16(static_cast<uint16_t>(c.RememberedWord));
    w.Byte(c.RememberedItemByte);
    return w.Take();
}

// Lines start at 1, and 0 is the answer for a line outside the list, so callers treat an id of 0
// as nothing chosen.
uint16_t IdOfLine(const std::vector<uint16_t>& ids, int32_t line) {
    if (line < 1 || static_cast<std::size_t>(line) > ids.size()) return 0;
    return ids[static_cast<std::size_t>(line - 1)];
}

}  // namespace

const std::vector<uint16_t>& BindableManuals() {
    static const std::vector<uint16_t> ids = ExpandBookIds({
        {57001, 57001}, {57004, 57004}, {57007, 57018}, {57021, 57026}, {57040, 57040}, {57043, 57043},
        {57045, 57046}, {57048, 57049}, {57051, 57053}, {57062, 57062}, {57065, 57066}, {57068, 57069},
        {57071, 57071}, {57074, 57074}, {57169, 57169}, {57075, 57082}, {57084, 57086}, {57094, 57095},
        {57097, 57102}, {57104, 57108}, {57111, 57112}, {57114, 57117}, {57119, 57121}, {57123, 57123},
        {57170, 57172}, {57124, 57128}, {57131, 57134}, {57136, 57136}, {57138, 57138}, {57140, 57141},
        {57143, 57148}, {57150, 57150}, {57152, 57156}, {57158, 57158}, {57161, 57162}, {57164, 57165},
        {57168, 57168}, {57002, 57002}, {57005, 57006}, {57019, 57020}, {57028, 57030}, {57033, 57033},
        {57036, 57036}, {57041, 57042}, {57044, 57044}, {57047, 57047}, {57050, 57050}, {57064, 57064},
        {57067, 57067}, {57070, 57070}, {57072, 57073}, {57090, 57091}, {57173, 57173}, {57096, 57096},
        {57103, 57103}, {57109, 57110}, {57174, 57178}, {57129, 57129}, {57139, 57139}, {57142, 57142},
        {57149, 57149}, {57179, 57193}, {57151, 57151}, {57157, 57157}, {57054, 57054}, {57194, 57196},
        {57198, 57280},
    });
    return ids;
}

const std::vector<uint16_t>& BindableClassics() {
    static const std::vector<uint16_t> ids =
        ExpandBookIds({{57701, 57860}, {57862, 57900}, {33553, 33557}, {33624, 33635}, {33742, 33742}, {33788, 33813}});
    return ids;
}

// The classics are the treasure books of the code tables: one table of which manual each
// is made from.
uint16_t ManualForClassic(uint16_t classic) { return ManualOfTreasureBook(classic); }

int32_t CountFragments() {
    return CountBagThree([](uint16_t id, uint16_t) { return id >= 56000 && id <= 56999; }, 0);
}

int32_t CountSecretManuals() {
    return CountBagThree([](uint16_t id, uint16_t) { return id >= 57001 && id <= 57499; }, 0);
}

int32_t CountBagThreeEntries(uint16_t wanted) {
    return CountBagThree([](uint16_t id, uint16_t w) { return id == w; }, wanted);
}

uint8_t BookBindingKind() { return Binding().Kind; }
const std::vector<uint16_t>& BookBindingIds() { return Binding().Ids; }

void OpenBookBindingKinds() {
    if (Mav_Form() == nullptr) throw PlainError("memory not load");
    TMav_Form& f = *Mav_Form();
    // 194 wide and 133 high: the title takes 144 pixels, which a 133-pixel width could not
    // centre.
    f.SetBounds(300, 200, 194, 133);
    f.BackPicture = "add009";
    f.Title = "请选择要装订的书类";
    f.TitleColor = 31;
    f.LineColor = 2113;
    f.LineX = 25;
    f.AddListLine(ByteString("1.") + ByteString(ManualKindNames[0]));
    f.AddListLine(ByteString("2.") + ByteString(ManualKindNames[1]));
    f.OnChoose = ChooseBookKind;
    f.ShowListPopup(1);
    f.SetListTop(56);
    f.SetLineSpacing(30);
}

void ChooseBookKind(int32_t line) {
    if (line != 1 && line != 2) return;
    WindowsBookBindingInstance& b = Binding();
    b.Kind = static_cast<uint8_t>(line);
    // The ids are stored before the list is shown, and the lines below are made from this same
    // copy, so ChooseBookToBind reads exactly what the player saw.
    b.Ids = line == 1 ? BindableManuals() : BindableClassics();
    TMav_Form& f = BookList(line == 1 ? "选 择 欲 合 定 的 秘 本" : "选 择 欲 合 定 的 宝 典");
    for (uint16_t id : b.Ids) f.AddListLine(BookName(id));
    f.OnChoose = ChooseBookToBind;
    ShowBookList(f);
}

// The checks run from general to specific and the first failure ends the choice, so at most one
// note appears. For a classic, 15 fragments and 4 of its manual pass the fragment check and stop
// at the note that names the manual. Nothing is removed from the bag here.
void ChooseBookToBind(int32_t line) {
    const WindowsBookBindingInstance& b = Binding();
    const uint16_t id = IdOfLine(b.Ids, line);
    if (id == 0) return;
    // Manuals that no fragments buy are passed over without a word.
    if (b.Kind == 1 && IsManualWithoutExchange(id)) return;
    if (b.Kind == 1 && CountFragments() < 20) return BookNote("你身上要有20本以上的残章才能换秘本");
    if (b.Kind == 2) {
        const uint16_t manual = ManualForClassic(id);
        if (manual == 0) return BookNote("无法合成此宝典");
        if (CountFragments() < 15) return BookNote("你身上要有15本以上的残章加相关秘本5本");
        if (CountBagThreeEntries(manual) < 5) return BookNote("需要5本以上的[" + BookName(manual) + "],才可以制作!");
    }
    if (b.Kind != 1 && b.Kind != 2) return;
    ByteWriter w;
    w.Byte(b.Kind);
    // The id is widened to four bytes, so the request carries five bytes: the kind, then the id.
    w.Int32(id);
    if (MsgSender() != nullptr) SendPersonalRequest(*MsgSender(), 19, w.Take());
}

void OpenClassicExchange() {
    TMav_Form& f = BookList("选 择 欲 合 定 的 宝 典");
    for (uint16_t id : BindableClassics()) f.AddListLine(BookName(id));
    f.OnChoose = ChooseClassicToExchange;
    ShowBookList(f);
}

// Unlike binding, this counts neither fragments nor manuals; it refuses just the classics that
// have no manual. The line indexes the fixed list, so the kind and ids kept for binding stay
// untouched.
void ChooseClassicToExchange(int32_t line) {
    const uint16_t id = IdOfLine(BindableClassics(), line);
    if (id == 0) return;
    if (ManualForClassic(id) == 0) return BookNote("无法合成此宝典");
    if (MsgSender() != nullptr) SendBookCombine(*MsgSender(), id, ToolEntry());
}

}  // namespace qc
