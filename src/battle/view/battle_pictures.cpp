/*
 * Loads the named sheets of the battle screen out of several archives and draws single grid frames
 * of them. A loader run opens the archives, passes borrowed pointers to them in a fixed search
 * order to the image constructor, and closes them on return, since an image keeps its loaded sheet
 * but no archive. A draw call stores the grid values, computes the source rectangle from them and
 * then blits, so an image carries the state of its last draw. An image without a sheet is still a
 * valid object that draws nothing. The random table reader and the colour rules work apart from
 * the images.
 */
#include "battle/view/battle_pictures.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/diag.h"
#include "base/errors.h"
#include "battle/record/jq_fight.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/util/locale_flag.h"
#include "platform/files.h"

namespace qc {

namespace {

// 256 rows of 256 bytes; both table functions bring the caller's vector to exactly this size
// before anything else.
constexpr std::size_t kRandomTableBytes = 65536;

// Opens an archive only when its file exists (Tqo_MrgFile would create a missing one);
// a damaged archive is logged and counts as not open.
std::unique_ptr<Tqo_MrgFile> OpenBattleArchive(std::string_view winName) {
    const std::optional<std::filesystem::path> path = DataPath(winName);
    std::error_code ec;
    // The error_code overload keeps a file system error from throwing; such a path then counts as
    // no regular file. A missing archive ends here without a log line.
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return nullptr;
    try {
        return std::make_unique<Tqo_MrgFile>(winName);
    } catch (const GameError& e) {
        LogError(std::string("battle pictures: archive ") + std::string(winName) + " refused: " + e.what());
        return nullptr;
    }
}

// Loads entry `index` of `archive` as an 8-bit picture; nullptr (logged) when the entry
// is damaged.
std::unique_ptr<Tqo_Mem8bit> LoadSheetEntry(Tqo_MrgFile& archive, int32_t index, std::string_view name) {
    auto pic = std::make_unique<Tqo_Mem8bit>();
    // A throw from either call drops the half-filled picture with its unique_ptr, so the caller
    // gets a loaded sheet or nullptr.
    try {
        archive.SeekEntry(index, 0);
        pic->LoadFromArchive(archive, index);
    } catch (const GameError& e) {
        LogError(std::string("battle picture ") + std::string(name) + " refused: " + e.what());
        return nullptr;
    }
    return pic;
}

// The 13 archives of the search order, opened for one loader run.
struct OpenSearchArchives {
    // Owns the archives; list holds the same archives as raw pointers, index for index, and is
    // valid only while this object lives. An archive that did not open keeps its slot as null, so
    // the fixed slot numbers still fit.
    std::array<std::unique_ptr<Tqo_MrgFile>, kPictureSearchArchives> files;
    PictureSearchList list{};
    OpenSearchArchives() {
        for (int32_t i = 0; i < kPictureSearchArchives; ++i) {
            files[static_cast<std::size_t>(i)] = OpenBattleArchive(PictureSearchNames()[static_cast<std::size_t>(i)]);
            list[static_cast<std::size_t>(i)] = files[static_cast<std::size_t>(i)].get();
        }
    }
};

// The slot always ends up non-null, even when no sheet was found; a picture it held before is
// freed.
void MakePicture(std::unique_ptr<TMyImage>& slot, std::string_view name, const PictureSearchList& list) {
    slot = std::make_unique<TMyImage>(name, list);
}

}  // namespace

// The order is the lookup priority and also fixes slot numbers used elsewhere: index 2 is
// kScenePicSearchSlot and index 7 is the slot LoadCreaturePictureSet fills. Moving a name means
// changing those too.
const std::array<const char*, kPictureSearchArchives>& PictureSearchNames() {
    // The general archives (the martial-arts catalogue's first and third, the scene
    // elements') are opened by name for the loader run like the battle archives: the
    // pictures keep their frames, so nothing holds an archive afterwards.
    static const std::array<const char*, kPictureSearchArchives> names = {
        "FightPic\\FightP2.mrg", "pic\\KongFu.mrg",     "pic\\ScenePic.mrg",     "Pic\\FightO.mrg",
        "Pic\\Twelve.mrg",       "Pic\\FightN.mrg",     "Pic\\Tenth.mrg",        "FightPic\\FightM.mrg",
        "FightPic\\FightP3.mrg", "FightPic\\Fight3t.mrg", "FightPic\\Chip2g.mrg", "pic\\KongFu3.mrg",
        "FightPic\\FightPic.mrg"};
    return names;
}

const std::array<const char*, 10>& BattleArchiveNames() {
    static const std::array<const char*, 10> names = {
        "FightPic\\FightPic.mrg", "FightPic\\FightP2.mrg", "FightPic\\Chip2g.mrg", "FightPic\\Fight3t.mrg",
        "FightPic\\FightP3.mrg",  "FightPic\\FightM.mrg",  "Pic\\Tenth.mrg",       "Pic\\FightN.mrg",
        "Pic\\Twelve.mrg",        "Pic\\FightO.mrg"};
    return names;
}

// ---- TMyImage -------------------------------------------------------------------------------

TMyImage::TMyImage(std::string_view name, const PictureSearchList& search) : Name(name) {
    // -1 stands for no database; the index plays no part in finding the sheet below.
    PictureIndex = PictureDB() ? PictureDB()->IndexOfPicture(name) : -1;
    for (Tqo_MrgFile* archive : search) {
        if (!archive) continue;
        const int32_t index = archive->FindEntry(name);
        if (index < 0) continue;
        // The first archive that has the name settles the matter. If its entry is damaged, Picture
        // stays null and neither a later archive nor the stand-by picture is tried.
        Picture = LoadSheetEntry(*archive, index, name);
        return;
    }
    // Reached only when no open archive has the name. A search list with this slot empty gives no
    // stand-by picture.
    Tqo_MrgFile* scenePic = search[kScenePicSearchSlot];
    if (scenePic && scenePic->EntryCount() > 0) Picture = LoadSheetEntry(*scenePic, 0, name);
}

TMyImage::~TMyImage() = default;

void TMyImage::SetFrame(int32_t row, int32_t column, int32_t originX, int32_t originY, int32_t cellWidth,
                        int32_t cellHeight) {
    FrameRow = row;
    FrameColumn = column;
    FrameOriginX = originX;
    FrameOriginY = originY;
    CellWidth = cellWidth;
    CellHeight = cellHeight;
}

// The origin shifts the whole grid. For example, row 1, column 3, cells of 240 x 120 and origin
// (0, 0) give left 720, top 120, right 960, bottom 240.
void TMyImage::ComputeFrameRect() {
    const int32_t left = CheckedAdd(CheckedMul(FrameColumn, CellWidth), FrameOriginX);
    const int32_t top = CheckedAdd(CheckedMul(FrameRow, CellHeight), FrameOriginY);
    const int32_t right = CheckedAdd(left, CellWidth);
    const int32_t bottom = CheckedAdd(top, CellHeight);
    FrameRect = TRect{left, top, right, bottom};
}

void TMyImage::DrawFrame(Tqo_PlainPic& target, uint8_t fightKind, int32_t row, int32_t column, int32_t originX,
                         int32_t originY, int32_t cellWidth, int32_t cellHeight, int32_t x, int32_t y, uint8_t keyed,
                         uint8_t effect) {
    // Returns before SetFrame, so the grid values and FrameRect of the previous draw stay in
    // place.
    if (fightKind == 28 && column == 9) return;
    SetFrame(row, column, originX, originY, cellWidth, cellHeight);
    ComputeFrameRect();
    // A sheet that no archive held is never drawn (nothing to report: its absence was
    // logged when it was made).
    if (!Picture) return;
    // The mask is stored on the sheet and outlasts this call: DrawFrameAlpha and DrawFrameAdditive
    // take no keyed argument and read it back through KeyMask().
    Picture->SetKeyMask(keyed);
    Picture->SetColorKey(0);
    uint16_t tint = 0;
    // Effects 0 and 11 have their own blits and return; the tinted ones leave the switch with a
    // colour and share the blit below. Tint 4 joins the bits of 1 and 2 (0x5000 and 0x0640), tint
    // 5 those of 1 and 3. An effect that draws nothing has still updated the grid values and
    // FrameRect.
    switch (effect) {
        case 0: target.BlitRect(x, y, *Picture, FrameRect, keyed); return;
        case 1: case 8: tint = 0x5000; break;
        case 2: tint = 0x0640; break;
        case 3: tint = 0x0014; break;
        case 4: tint = 0x5640; break;
        case 5: tint = 0x5014; break;
        case 6: tint = 0x194A; break;
        case 7: tint = 0x5294; break;
        case 9: tint = 0x0C80; break;
        case 11: target.BlitRectAdditive(x, y, *Picture, FrameRect, keyed); return;
        default: return;
    }
    target.BlitRectTinted(x, y, *Picture, FrameRect, tint);
}

void TMyImage::DrawFrameAlpha(Tqo_PlainPic& target, int32_t row, int32_t column, int32_t originX, int32_t originY,
                              int32_t cellWidth, int32_t cellHeight, int32_t x, int32_t y, int32_t alpha) {
    // Checked before anything is stored, so a refused alpha leaves the grid values alone. The cast
    // to 16 bits below relies on it: 65536 would otherwise wrap to 0.
    CheckRange(alpha, 0, 65535);
    SetFrame(row, column, originX, originY, cellWidth, cellHeight);
    ComputeFrameRect();
    if (!Picture) return;
    target.BlitRectAlpha(x, y, *Picture, static_cast<uint16_t>(alpha), FrameRect, Picture->KeyMask());
}

void TMyImage::DrawFrameAdditive(Tqo_PlainPic& target, int32_t row, int32_t column, int32_t originX,
                                 int32_t originY, int32_t cellWidth, int32_t cellHeight, int32_t x, int32_t y) {
    SetFrame(row, column, originX, originY, cellWidth, cellHeight);
    ComputeFrameRect();
    if (!Picture) return;
    target.BlitRectAdditive(x, y, *Picture, FrameRect, Picture->KeyMask());
}

// ---- the set --------------------------------------------------------------------------------

int32_t BattlePictures::Count() const {
    // Counts image objects, not loaded sheets: an image whose sheet was not found counts as well.
    // A battle load into an empty set gives 63, and the nine creature pictures bring it to 72.
    int32_t n = 0;
    for (const auto* p : {&Chip2, &Table2, &Bone, &Obj0, &Overlay092, &Overlay048, &Overlay110, &TalkWin2, &T010,
                          &Arrow1, &ABone, &B10200, &B11200, &Table4, &Mark217, &Chip2g, &Table5a, &Table6a, &Tiger,
                          &Bk916, &Beast1, &Bar1, &Break3, &Table7, &Mark003, &Table8, &Table9, &LifeBtn1, &Life05,
                          &Life06, &Life07, &Table10, &KBut28, &Cwugon29, &Status9, &T00920, &T00921, &T00922,
                          &Table30s, &Dinosaur, &Taco, &Taco1, &Taco2, &Taco3, &Lizard, &Wood, &Smoke, &Fire})
        n += *p ? 1 : 0;
    for (const auto& p : StatusPictures) n += p ? 1 : 0;
    return n;
}

void LoadBattlePictureSet(BattlePictures& s) {
    // Must outlive every MakePicture call below, because the list borrows its pointers; the
    // archives close when the function returns.
    const OpenSearchArchives open;
    const PictureSearchList& a = open.list;
    const std::pair<std::unique_ptr<TMyImage>*, const char*> first[] = {
        {&s.Chip2, "Chip2"},       {&s.Table2, "Table2"},     {&s.Bone, "bone"},         {&s.Obj0, "Obj0"},
        {&s.Overlay092, "092"},    {&s.Overlay048, "048"},    {&s.Overlay110, "110"},    {&s.TalkWin2, "TalkWin2"},
        {&s.T010, "T010"},         {&s.Arrow1, "arrow1"},     {&s.ABone, "aBone"},       {&s.B10200, "B10200"},
        {&s.B11200, "B11200"},     {&s.Table4, "Table4"},     {&s.Mark217, "217"},       {&s.Chip2g, "Chip2g"},
        {&s.Table5a, "Table5a"},   {&s.Table6a, "Table6a"},   {&s.Tiger, "Tiger"},       {&s.Bk916, "Bk916"},
        {&s.Beast1, "Beast1"},     {&s.Bar1, "Bar1"},         {&s.Break3, "Break3"},     {&s.Table7, "Table7"},
        {&s.Mark003, "003"},       {&s.Table8, "Table8"},     {&s.Table9, "Table9"},     {&s.LifeBtn1, "LifeBtn1"},
        {&s.Life05, "Life05"},     {&s.Life06, "Life06"},     {&s.Life07, "Life07"},     {&s.Table10, "Table10"},
        {&s.KBut28, "KBut28"},     {&s.Cwugon29, "cwugon29"}, {&s.Status9, "Status9"},   {&s.T00920, "t00920"},
        {&s.T00921, "t00921"},     {&s.T00922, "t00922"}};
    for (const auto& [slot, name] : first) MakePicture(*slot, name, a);
    auto status = [&](int32_t i, const std::string& name) {
        MakePicture(s.StatusPictures.at(static_cast<std::size_t>(i)), name, a);
    };
    status(0, "t00923");
    for (int32_t i = 1; i <= 6; ++i) status(i, "nBArt" + std::to_string(i));
    status(7, "Twelve1");
    status(8, "Twelve2");
    // Slots 18 to 22 take Twelve21 to Twelve25. The slot numbers do not follow the picture
    // numbers, and Twelve() in the status drawing holds the reverse mapping, so the two must
    // change together.
    for (int32_t i = 18; i <= 22; ++i) status(i, "Twelve" + std::to_string(i + 3));
    MakePicture(s.Table30s, "Table30s", a);
    // Slots 9 to 16 take Twelve13 to Twelve20; slot 17 then takes Twelve12.
    for (int32_t i = 9; i <= 16; ++i) status(i, "Twelve" + std::to_string(i + 4));
    status(17, "Twelve12");
    status(23, "m9_004");
}

void LoadCreaturePictureSet(BattlePictures& s) {
    PictureSearchList a{};
    // Only the creature archive is opened; the other battle archives are closed outside
    // the battle picture loader.
    std::unique_ptr<Tqo_MrgFile> fightM = OpenBattleArchive("FightPic\\FightM.mrg");
    // Slot 7 is the place of this archive in PictureSearchNames. The other slots stay null, the
    // stand-by slot included, so a name not found here gives an image without a sheet.
    a[7] = fightM.get();
    const std::pair<std::unique_ptr<TMyImage>*, const char*> list[] = {
        {&s.Dinosaur, "Dinosaur"}, {&s.Taco, "Taco"},     {&s.Taco1, "Taco1"}, {&s.Taco2, "Taco2"}, {&s.Taco3, "Taco3"},
        {&s.Lizard, "Lizard"},     {&s.Wood, "Wood"},     {&s.Smoke, "Smoke"}, {&s.Fire, "Fire"}};
    // Filled fields are kept, so a repeated call loads nothing twice. A field whose image has no
    // sheet also counts as filled and is not tried again until the set is freed.
    for (const auto& [slot, name] : list)
        if (!*slot) MakePicture(*slot, name, a);
}

// Assigning an empty set destroys every image, so raw pointers taken earlier from BattlePicture(),
// GaugePicture() or a field's get() must not be used afterwards.
void FreeBattlePictureSet(BattlePictures& s) { s = BattlePictures{}; }

// ---- random table ---------------------------------------------------------------------------

bool AcceptRandomTableBytes(std::string_view bytes, std::vector<uint8_t>& table) {
    // A table of another size loses its contents and starts as zeros; one of the right size keeps
    // its rows for a partial load.
    if (table.size() != kRandomTableBytes) table.assign(kRandomTableBytes, 0);
    // The file is read as whole rows of 256 bytes from the table's start; a shorter file
    // leaves the rows after it as they were, and bytes past the table's 256 rows (or of an
    // unfinished row) are not read.
    const std::size_t rows = std::min<std::size_t>(bytes.size() / 256, kRandomTableBytes / 256);
    // For example, 1000 bytes hold 3 whole rows: 768 bytes are copied, the last 232 are ignored
    // and rows 3 to 255 keep their values.
    std::copy_n(bytes.begin(), rows * 256, table.begin());
    return true;
}

bool LoadRandomTableFile(std::vector<uint8_t>& table) {
    // Done before the file is looked for, so the table has its full size even when the load fails.
    if (table.size() != kRandomTableBytes) table.assign(kRandomTableBytes, 0);
    const std::optional<std::filesystem::path> path = DataPath("FightDat\\RandomTab.Dat");
    if (!path || !platform::FileExists(*path)) {
        // Without the table every shared draw gives 0: worth a line in the error log.
        LogError("battle: FightDat\\RandomTab.Dat is missing; the battle random table stays as it is");
        return false;
    }
    const std::optional<std::string> bytes = platform::ReadWholeFile(*path);
    if (!bytes) {
        LogError("battle: FightDat\\RandomTab.Dat cannot be read");
        ShowConvertedMessage("RandomTab.Dat Error");
        return false;
    }
    // A wrong size is only logged; the whole rows are still taken and the result is true.
    if (bytes->size() != kRandomTableBytes)
        LogError("battle: FightDat\\RandomTab.Dat holds " + std::to_string(bytes->size()) + " bytes, not 65536");
    return AcceptRandomTableBytes(*bytes, table);
}

// ---- small rules ----------------------------------------------------------------------------

ByteString BoolToText(uint8_t value) { return value ? "True" : "False"; }

// For example, step 6 leaves 2 and gives 0xFFE0, while step -1 leaves -1 and falls to the default.
uint16_t BlinkColor(int32_t step) {
    switch (step % 4) {  // the remainder takes the sign of the dividend
        case 0: return 0xF800;
        case 1: return 0xFFFF;
        case 2: return 0xFFE0;
        case 3: return 0xFFFF;
        default: return 0;
    }
}

uint16_t BlinkColor(const TJq_Fight& f) { return BlinkColor(f.AnimStepCount); }

uint16_t CampColor(const TJq_Fight& f, uint8_t camp) {
    // Blue doubles as the mark for a camp without a colour of its own, so the test for the local
    // fighter's camp below can change only camps 3 and above.
    uint16_t c = 0x001F;
    if (camp == 0) c = 0x07FF;
    else if (camp == 1) c = 0xFFE0;
    else if (camp == 2) c = 0xFC00;
    // The cast is there because f is const here; the fighter is only read.
    if (c == 0x001F && camp == const_cast<TJq_Fight&>(f).S1(0).Camp) c = 0x07FF;
    // Comes last so that it overrides the fixed orange: steps 0 and 1 of each four are red, steps
    // 2 and 3 orange.
    if (f.FightKind == 5 && camp == 2) {
        const int32_t r = f.AnimStepCount % 4;
        c = (r == 0 || r == 1) ? 0xF800 : 0xFC00;
    }
    return c;
}

}  // namespace qc
