/*
 * Keeps the characters on the current map in a table of places and finds them by id through
 * places_, which has to change together with men_, Count and Top. Top is one past the highest
 * taken place, and free places below it are null, so each loop over the table tests for them. On a
 * map change ClearForMapChange saves the own avatar's state and empties the table, then
 * RecreateOwnAvatar builds the avatar again from those values. Once per frame RunFrames updates
 * the characters, and the draw-list methods hand those in view to the camera. CollectNearbyIds
 * reads that draw list back in most scene modes, and Reach searches the scene's cell grid for a
 * walkable way.
 */
#include "world/qo_manmanager.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "base/not_built.h"
#include "core/client_context.h"
#include "base/diag.h"
#include "base/single_state.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "world/children.h"
#include "world/child_ids.h"
#include "world/qo_role.h"
#include "world/role_companions.h"
#include "world/role_race.h"
#include "world/man_extras.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WorldQoManmanagerInstances {
    Tqo_ManManager* ManManager = nullptr;
};

Tqo_ManManager*& ManManager() { return Instance<WorldQoManmanagerInstances>().ManManager; }

Tqo_ManManager::Tqo_ManManager() = default;
Tqo_ManManager::~Tqo_ManManager() = default;

// Gives a negative number for an id without a place; AddMan and RemoveMan both rely on that.
int32_t Tqo_ManManager::IndexOfId(int32_t id) const { return places_.Find(id); }

// Null both for an index outside 0 to Top - 1 and for a free place between taken ones. The -1 of a
// refused AddMan can therefore be passed straight in, as RecreateOwnAvatar does.
Tqo_Man* Tqo_ManManager::GetMan(int32_t index) const {
    if (index < 0 || index >= Top) return nullptr;
    return men_[index].get();
}

// -1 stands for not walking (motion other than 1) as well as for no own avatar, because 0 is a
// real direction value.
int32_t Tqo_ManManager::GetOwnWalkDirection() const {
    const Tqo_Man* own = OwnAvatar();
    return own && own->Motion == 1 ? own->Direction : -1;
}

// Adding an id that already has a place returns that place and leaves the character as it is. With
// places 0, 1 and 3 taken and Top 4, a new id gets place 2 and Top stays 4; the next one gets
// place 4 and Top becomes 5.
int32_t Tqo_ManManager::AddMan(int32_t id) {
    const int32_t held = IndexOfId(id);
    if (held >= 0) return held;
    // The lowest free place below Top, else Top.
    int32_t place = places_.HolesFrom();
    while (place < Top && men_[place]) ++place;
    // Hands the search result back to places_, so that the next search can start from here instead
    // of from place 0.
    places_.TakenBelow(place);
    if (place >= kCapacity) {
        // The table's size is the game's; a full table refuses the new character.
        if (!fullLogged_) LogError("visible-characters table full: character " + std::to_string(id) + " not added");
        fullLogged_ = true;
        return -1;
    }
    men_[place] = std::make_unique<Tqo_Man>();
    ++Count;
    // Top grows only when the new character went to the end; filling a free place lower down
    // leaves it alone.
    if (place == Top) ++Top;
    Tqo_Man& man = *men_[place];
    man.SetId(id);
    places_.Add(id, place);
    if (PlayerManager()) {
        PlayerManager()->RefreshTitleMark(id);
        // A WarGodId of 0 means that nobody holds the mark, hence the separate test before the
        // comparison.
        if (PlayerManager()->WarGodId != 0 && PlayerManager()->WarGodId == id) man.WarGodMark = 1;
    }
    // Applies only while the own character is a game master: the listed ids then get a step time
    // of 1000 in place of the field's initial 260.
    if (Context().OwnCharacter().IsGameMaster()) {
        switch (id) {
            case 341: case 342: case 345: case 347: case 1020: case 1050: case 1051: case 1066: case 1069:
                man.StepTime = 1000;
                break;
            default:
                break;
        }
    }
    return place;
}

// Destroys the character, so a pointer taken from GetMan or Find must not be kept across this
// call. An unknown id changes nothing.
void Tqo_ManManager::RemoveMan(int32_t id) {
    const int32_t place = IndexOfId(id);
    if (place < 0) return;
    --Count;
    // The child is let go while the character still exists. The own avatar's child is kept here,
    // unlike in ClearForMapChange, which releases it too.
    if (!men_[place]->IsOwnAvatar()) men_[place]->ReleaseChild();
    men_[place].reset();
    // Afterwards Top drops past all free places at the end: with Top 5 and place 3 already free,
    // removing the character at place 4 brings Top down to 3.
    places_.Remove(id, place, [] { return -1; });
    while (Top > 0 && !men_[Top - 1]) --Top;
}

// The saving has to come first, since the loop below destroys the avatar it reads from. Without an
// own avatar the values saved earlier stay as they are.
void Tqo_ManManager::ClearForMapChange() {
    if (const Tqo_Man* own = OwnAvatar()) {
        SavedStepTime = own->StepTime;
        SavedAuraKind = own->AuraKind;
        SavedAuraStart = own->AuraStart;
        SavedAuraLength = own->AuraLength;
        // 0 is saved for a missing cart, bodyguard or pet, and RecreateOwnAvatar then attaches
        // none.
        SavedCartKind = own->EscortCart ? own->EscortCart->Kind : 0;
        SavedBodyguard = own->Bodyguard ? own->Bodyguard->Kind : 0;
        SavedPetKind = own->Pet ? own->Pet->Kind : 0;
        SavedMoveAnimation = {own->MoveAnimShown, own->MoveAnimX,    own->MoveAnimY,     own->MoveAnimKind,
                              own->MoveAnimId,    own->MoveAnimStart, own->MoveAnimLength};
    }
    for (int32_t i = 0; i < Top; ++i) {
        if (!men_[i]) continue;
        men_[i]->ReleaseChild();
        men_[i].reset();
    }
    places_.Clear();
    Count = 0;
    Top = 0;
    OwnAvatarId = 0;
}

// Expects the table to have been emptied by ClearForMapChange, so that the avatar takes place 0,
// the place that marks a character as the own one.
void Tqo_ManManager::RecreateOwnAvatar(int32_t x, int32_t y) {
    OwnCharacterService& role = Context().OwnCharacter();
    const int32_t ownId = role.OwnId();
    const int32_t place = AddMan(ownId);
    Tqo_Man* own = GetMan(place);
    if (!own) return;
    OwnAvatarId = ownId;
    own->DisplayValue = 100;
    own->SetX(x);
    own->SetY(y);
    // Figures, reputation, marks and status flags come from the own character.
    if (OwnRole()) OwnRole()->RefreshAvatar(true);
    // Comes after RefreshAvatar, so the saved step time has the last word. 0 means none was saved,
    // and the avatar keeps what it has.
    if (SavedStepTime != 0) own->StepTime = SavedStepTime;
    // The fields are copied directly instead of through SetAura, which would restart the clock.
    // With the old start tick the aura goes on from where it was.
    if (SavedAuraKind != 0) {
        own->AuraKind = SavedAuraKind;
        own->AuraStart = SavedAuraStart;
        own->AuraLength = SavedAuraLength;
    }
    // A child in state 0 is given the same step time as its owner so that the two keep pace.
    if (TMav_ChildMan* child = ChildManager() ? ChildManager()->OwnChild : nullptr;
        child && child->State == 0 && SavedStepTime != 0) {
        ChildManager()->SetSpeed(ownId, SavedStepTime);
    }
    if (SavedCartKind != 0) own->AttachEscortCart(SavedCartKind);
    // The bodyguard is the own character's active mercenary.
    if (SavedBodyguard != 0) {
        // The saved kind decides whether a bodyguard is attached at all; its kind and name come
        // from the mercenary record, and the saved kind serves only when that record's id is 0.
        const TRoleMercenary& m = ActiveMercenary(OwnCompanions());
        own->AttachBodyguard(m.Id != 0 ? m.Id : SavedBodyguard, m.Name);
    }
    if (SavedPetKind > 0) own->AttachPet(SavedPetKind, {});
    // The equipment the own character wears shows on the new avatar.
    if (OwnRole()) {
        for (int slot = 1; slot <= 9; ++slot) {
            const TEquipSlot& e = OwnRole()->EquipSlots[static_cast<size_t>(slot)];
            if (e.ItemId != 0) own->SetWornItem(static_cast<uint8_t>(slot), e.ItemId, e.Variant, e.Durability);
        }
    }
    // Drops the walk plan, as RunFrames does when a plan step fails.
    WalkLeg = -1;
    // The start tick is restored with the rest, so a move animation continues instead of playing
    // again from its beginning.
    own->MoveAnimShown = SavedMoveAnimation.Shown;
    own->MoveAnimX = SavedMoveAnimation.X;
    own->MoveAnimY = SavedMoveAnimation.Y;
    own->MoveAnimKind = SavedMoveAnimation.Kind;
    own->MoveAnimId = SavedMoveAnimation.Id;
    own->MoveAnimStart = SavedMoveAnimation.Start;
    own->MoveAnimLength = SavedMoveAnimation.Length;
    if (HorseCarry.Carry) {
        // Mounting creates the horse at the avatar's position, so it must follow SetX and SetY and
        // precede the lines that write into own->Horse.
        own->MountHorse(HorseCarry.Kind);
        own->Horse->Name = HorseCarry.Name;
        own->Horse->Stamina = HorseCarry.ValueA;
        own->Horse->MaxStamina = HorseCarry.ValueB;
        if (OwnRole()) OwnRole()->MountKind = HorseCarry.OwnValue;
        own->Riding = HorseCarry.Riding;
        // The ridden horse goes on under its rider (the rider's own motion is untouched).
        if (own->Riding) own->Horse->SetRidden();
        // The carried horse is used once; without this the next recreated avatar would be mounted
        // again.
        HorseCarry.Carry = 0;
    }
}

void Tqo_ManManager::RunFrames() {
    AdvanceEffectCounters();
    // On the ship's deck the characters walk their deck positions.
    const bool atSea = Context().Sea().ShipSceneActive();
    for (int32_t i = 0; i < Top; ++i) {
        if (!men_[i]) continue;
        // Each character has its own try, so an error in one is logged and the others are still
        // updated. The failing one also misses its glow step for this frame.
        try {
            if (atSea) men_[i]->RunFrameAtSea();
            else men_[i]->RunFrame();
            // The glow, aura and flash clocks step once per frame for each character,
            // however often the character is drawn.
            UpdateGlow(*men_[i]);
        } catch (const std::exception& e) {
            LogError(std::string("character update: ") + e.what());
        }
    }
    StepComputerRacers();
    try {
        FollowWalkPlan();
    } catch (const std::exception& e) {
        // A plan that threw is given up, otherwise the same failing step could be tried again in
        // each frame.
        WalkLeg = -1;
        LogError(std::string("walk plan: ") + e.what());
    }
}

namespace {
// A flier sorts by its ground point: below its raised position by the flight height, or a
// little above its foot while it is still low in the first stage (before the descent).
int32_t FlightSortY(const Tqo_Man& m, int32_t y) {
    // Bit 2 of EffectBits is the flying state; other characters sort by their own y.
    if (!(m.EffectBits & 2)) return y;
    // With y 500: height 9 while not descending gives 470, height 10 gives 510, and height 9 while
    // descending gives 509.
    return (!m.FlightDescending && m.FlightHeight < 10) ? y - 30 : y + m.FlightHeight;
}
}  // namespace

// Window test and sorting use DrawnX and DrawnY, the deck position, not the map position in X and
// Y. A crew id of 0 is an empty entry.
void Tqo_ManManager::AddShipCrewToDrawList(int32_t cameraX, int32_t cameraY) {
    Tqo_MapCtrl* const camera = MapCtrl();
    std::array<int32_t, 7> crew{};
    if (!camera || !Context().Sea().DeckCrew(crew)) return;
    // The bounds are 64-bit so that adding the margins cannot overflow. They are half open: camera
    // x 1000 admits 940 to 1859.
    const int64_t left = static_cast<int64_t>(cameraX) - 60, right = static_cast<int64_t>(cameraX) + 860;
    const int64_t top = cameraY, bottom = static_cast<int64_t>(cameraY) + 660;
    for (int32_t id : crew) {
        const Tqo_Man* m = id != 0 ? Find(id) : nullptr;
        if (!m || !m->Shown) continue;
        if (m->DrawnX < left || m->DrawnX >= right || m->DrawnY < top || m->DrawnY >= bottom) continue;
        camera->AddToDrawList(DrawObjectKind::Man, m->Id, 0, m->DrawnX, FlightSortY(*m, m->DrawnY));
        if (m->HasChildCompanion && ChildManager()) ChildManager()->AddToDrawListOf(m->Id);
    }
}

void Tqo_ManManager::AddCartMembersToDrawList(int32_t cameraX, int32_t cameraY) {
    Tqo_MapCtrl* const camera = MapCtrl();
    int32_t cartId = 0;
    std::array<int32_t, 20> seats{};
    if (!camera || !Context().Carts().RiddenCartSeats(cartId, seats)) return;
    // For cart ids up to 500 the members' positions are compared with a fixed rectangle of 800 by
    // 540 and the camera plays no part; for higher ids the window moves with the camera.
    const bool ownView = cartId <= 500;
    const int64_t left = ownView ? 0 : static_cast<int64_t>(cameraX) - 60;
    const int64_t right = ownView ? 800 : static_cast<int64_t>(cameraX) + 860;
    const int64_t top = ownView ? 0 : cameraY, bottom = ownView ? 540 : static_cast<int64_t>(cameraY) + 660;
    for (int32_t id : seats) {
        const Tqo_Man* m = id != 0 ? Find(id) : nullptr;
        if (!m || !m->Shown) continue;
        if (m->X >= left && m->X < right && m->Y >= top && m->Y < bottom)
            camera->AddToDrawList(DrawObjectKind::Man, m->Id, 0, m->X, m->Y);
        // Reached also by a member outside the rectangle: the child is added at its own position
        // without a window test.
        if (!m->HasChildCompanion || !ChildManager()) continue;
        const auto childId = ChildIdOf(m->Id);
        if (const TMav_ChildMan* child = childId ? ChildManager()->Find(*childId) : nullptr)
            camera->AddToDrawList(DrawObjectKind::Child, child->Id, 0, child->GetX(), child->GetY());
    }
}

// Only the character's own point is tested against the window. Its followers, pet and horse are
// added at their own positions whenever it passes, so they leave the list together with it.
void Tqo_ManManager::AddVisibleToDrawList(int32_t cameraX, int32_t cameraY) {
    // The camera is looked up once a frame, not once a character.
    Tqo_MapCtrl* const camera = MapCtrl();
    if (!camera) return;
    const Tqo_Man* own = OwnAvatar();
    const int32_t mode = Context().Scene().SceneMode();
    const bool tileMap = mode == 0;
    const int64_t left = static_cast<int64_t>(cameraX) - (tileMap ? 45 : 60);
    const int64_t right = static_cast<int64_t>(cameraX) + (tileMap ? 845 : 860);
    const int64_t top = cameraY;
    const int64_t bottom = static_cast<int64_t>(cameraY) + (tileMap ? 630 : 660);
    const int32_t ownMap = own ? own->MapId : Context().OwnCharacter().MapId();
    // Stays 0 without an own avatar, which keeps the greeting test below from reading own when it
    // is null.
    const int32_t masterId = own ? Context().OwnCharacter().MasterId() : 0;
    const int64_t greetX = tileMap ? 130 : 100, greetY = tileMap ? 115 : 75;
    for (int32_t i = 0; i < Top; ++i) {
        const Tqo_Man* m = men_[i].get();
        if (!m || m->MapId != ownMap || !m->Shown) continue;
        if (m->X < left || m->X >= right || m->Y < top || m->Y >= bottom) continue;
        // Of the characters aboard a ship only the one whose id is the ship's id is listed; the
        // others are skipped together with their followers.
        if (m->Aboard && m->ShipId != m->Id) continue;
        camera->AddToDrawList(DrawObjectKind::Man, m->Id, 0, m->X, FlightSortY(*m, m->Y));
        if (masterId != 0 && m->Id == masterId && m != own &&
            std::llabs(static_cast<int64_t>(m->X) - own->X) <= greetX &&
            std::llabs(static_cast<int64_t>(m->Y) - own->Y) <= greetY && !Context().Windows().MasterGreeted()) {
            Context().Windows().GreetMaster();
        }
        if (m->EscortCart) camera->AddToDrawList(DrawObjectKind::EscortCart, m->Id, 0, m->EscortCart->X, m->EscortCart->Y);
        if (m->Bodyguard) camera->AddToDrawList(DrawObjectKind::Bodyguard, m->Id, 0, m->Bodyguard->X, m->Bodyguard->Y);
        if (m->ThirdFollower) {
            camera->AddToDrawList(DrawObjectKind::ThirdFollower, m->Id, 0, m->ThirdFollower->X, m->ThirdFollower->Y);
        }
        if (m->FourthFollower) {
            camera->AddToDrawList(DrawObjectKind::FourthFollower, m->Id, 0, m->FourthFollower->X, m->FourthFollower->Y);
        }
        if (m->Pet) camera->AddToDrawList(DrawObjectKind::Pet, m->Id, 0, m->Pet->X, m->Pet->Y);
        if (m->Horse) {
            if (m->Riding) {
                // A ridden horse follows the rider's position, one pixel to the left, and its own
                // X and Y are not used.
                camera->AddToDrawList(DrawObjectKind::Horse, m->Id, 0, m->X - 1, m->Y);
            } else {
                camera->AddToDrawList(DrawObjectKind::Horse, m->Id, 0, m->Horse->X, m->Horse->Y);
            }
        }
    }
}

// Riders of a cart and the own avatar are left out. The limits of 250 and 251 ids keep the 8-bit
// count from wrapping round to 0.
void Tqo_ManManager::CollectNearbyIds(uint8_t& count, std::array<int32_t, kNearbyPlaces>& ids) const {
    count = 0;
    const Tqo_Man* own = OwnAvatar();
    const int32_t ownId = own ? own->Id : OwnAvatarId;
    const int32_t mode = Context().Scene().SceneMode();
    // In these modes the table itself is searched, within 400 pixels across and 300 down from the
    // own avatar.
    if (mode == 2 || mode == 3 || mode == 5) {
        if (!own) return;
        for (int32_t i = 0; i < Top && count < 250; ++i) {
            const Tqo_Man* m = men_[i].get();
            if (!m || m == own || m->CartRideId != 0 || m->MapId != own->MapId) continue;
            if (std::llabs(static_cast<int64_t>(m->X) - own->X) > 400) continue;
            if (std::llabs(static_cast<int64_t>(m->Y) - own->Y) > 300) continue;
            ids[count++] = m->Id;
        }
        return;
    }
    if (!MapCtrl()) return;
    // Here nearby means being on the camera's draw list, so the answer depends on that list having
    // been filled beforehand.
    for (int32_t i = 0; i < MapCtrl()->DrawCount && count < 251; ++i) {
        const DrawEntry& e = MapCtrl()->DrawEntries[i];
        if (e.Kind != DrawObjectKind::Man || (own && e.Id == ownId)) continue;
        const Tqo_Man* m = Find(e.Id);
        if (!m || m->CartRideId != 0) continue;
        ids[count++] = e.Id;
    }
}

bool Tqo_ManManager::CanReach(int32_t id) const {
    const Tqo_Man* target = Find(id);
    return target && Reach(*target, 0);
}

bool Tqo_ManManager::CanReachMan(const Tqo_Man& man) const { return Reach(man, 1); }

// Searches from both ends at once, in cells of 16 or 20 pixels, inside a window laid around the
// two characters. A way that would have to leave the window is not found. `shift` moves the
// window's origin up and left by that many cells.
bool Tqo_ManManager::Reach(const Tqo_Man& target, int32_t shift) const {
    const Tqo_Man* own = OwnAvatar();
    if (!own || own->MapId != target.MapId) return false;
    const int32_t mode = Context().Scene().SceneMode();
    int32_t cell;
    switch (mode) {
        case 0: cell = 16; break;
        case 1: cell = 20; break;
        case 6:
        case 8: {
            // The headquarters and house grids answer through the camera's grid-path test.
            if (!MapCtrl()) return false;
            LayoutGridService& grid = Context().LayoutGrid();
            const bool house = mode == 8;
            const LayoutGridService::Cell a = grid.PointToCell(house, own->X, own->Y);
            const LayoutGridService::Cell b = grid.PointToCell(house, target.X, target.Y);
            // The row is passed before the column, for both cells.
            return MapCtrl()->CanWalkBetween(a.y, a.x, b.y, b.x);
        }
        default:
            // Modes 2 and 3 are never reachable; other modes are not asked about.
            return false;
    }
    const int32_t x1 = own->X / cell, y1 = own->Y / cell;
    const int32_t x2 = target.X / cell, y2 = target.Y / cell;
    // Must be settled before the search, because a grid cell can hold only one of the two end
    // marks.
    if (x1 == x2 && y1 == y2) return true;
    const int32_t dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
    if (dx > 43 || dy > 32) return false;
    // Centres the pair in the window: columns 10 and 20 give a left edge of 10 - 16 = -6 with
    // shift 0, so the ends lie in window columns 16 and 26. At a distance of 42 or 43 columns the
    // margin is 0; with shift 0 the nearer end then falls on the ring and counts as unreachable,
    // while shift 1 puts it in column 1.
    const int32_t left = std::min(x1, x2) - (43 - dx) / 2 - shift;
    const int32_t top = std::min(y1, y2) - (32 - dy) / 2 - shift;
    const int32_t sc = x1 - left, sr = y1 - top, tc = x2 - left, tr = y2 - top;
    // An end on the window's blocked ring cannot be reached.
    auto onRing = [](int32_t c, int32_t r) { return c <= 0 || c >= kReachCols - 1 || r <= 0 || r >= kReachRows - 1; };
    if (onRing(sc, sr) || onRing(tc, tr)) return false;

    constexpr uint8_t kFree = 0, kStart = 1, kTarget = 2, kBlocked = 3;
    uint8_t grid[kReachRows][kReachCols];
    SceneService& scene = Context().Scene();
    for (int32_t r = 0; r < kReachRows; ++r) {
        for (int32_t c = 0; c < kReachCols; ++c) {
            if (c == 0 || c == kReachCols - 1 || r == 0 || r == kReachRows - 1) {
                // The blocked border lets the search look at all eight neighbours without a bounds
                // test.
                grid[r][c] = kBlocked;
            } else {
                // Near the map's upper or left edge the window's origin can be negative, so cells
                // outside the map are asked about too.
                grid[r][c] = scene.IsCellBlocked(left + c, top + r) ? kBlocked : kFree;
            }
        }
    }
    // Both ends are written after the fill, so a character standing on a blocked cell can still be
    // the start or the target.
    grid[sr][sc] = kStart;
    grid[tr][tc] = kTarget;

    struct Cell {
        uint8_t c, r;
    };
    // Two fronts, each a current and a next list of at most 256 cells.
    Cell fronts[2][2][kFrontCells];
    int32_t sizes[2] = {1, 1};
    int32_t cur[2] = {0, 0};
    fronts[0][0][0] = {static_cast<uint8_t>(sc), static_cast<uint8_t>(sr)};
    fronts[1][0][0] = {static_cast<uint8_t>(tc), static_cast<uint8_t>(tr)};
    // Diagonal steps count, and the two cells beside a diagonal are not examined, so a way may
    // pass between two blocked cells that touch at a corner.
    static constexpr int8_t kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    // The sides take turns, each advancing its whole front by one step.
    for (int32_t side = 0;; side ^= 1) {
        const uint8_t mine = side == 0 ? kStart : kTarget;
        const uint8_t theirs = side == 0 ? kTarget : kStart;
        const Cell* from = fronts[side][cur[side]];
        Cell* next = fronts[side][cur[side] ^ 1];
        int32_t n = 0;
        for (int32_t i = 0; i < sizes[side]; ++i) {
            for (const auto& step : kSteps) {
                // Every cell of a front lies inside the ring, so a neighbour is inside the
                // window.
                const int32_t c = from[i].c + step[0], r = from[i].r + step[1];
                const uint8_t mark = grid[r][c];
                // Touching a cell the other side has marked joins the two ways. For neighbouring
                // characters this happens in the first turn, on the target's own cell.
                if (mark == theirs) return true;
                if (mark != kFree) continue;
                // A front past its 256 cells: the target counts as unreachable.
                if (n >= kFrontCells) return false;
                // Marked as soon as it is listed, so no cell enters a front twice.
                grid[r][c] = mine;
                next[n++] = {static_cast<uint8_t>(c), static_cast<uint8_t>(r)};
            }
        }
        // Nothing new was found, so this end is enclosed and the other need not be searched
        // further.
        if (n == 0) return false;
        sizes[side] = n;
        // The next list becomes the current one by switching the index, without copying cells.
        cur[side] ^= 1;
    }
}

}  // namespace qc
