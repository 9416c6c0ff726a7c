// The NPC services of map-event effect kinds 19 and 27: each checks the own character
// and then opens a window of another subsystem, asks a question or sends one request.
// The services reach the windows of the subsystems above the scene through a table of
// window openers that each owning module fills in its Install; a window nobody has
// registered logs that it is not built, and the service still finishes.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "scene/scene_effect_kinds.h"

namespace qc {

class Tqo_SceneCtrl;
struct TRud_Effect;
struct TTouchRecord;

// One call of a service window's operation: the operation's name, its numbers and texts
// as the service passes them (the list pop-ups pass their whole set-up here).
struct NpcWindowCall {
    std::string operation;
    std::vector<int32_t> values;
    ByteString text;
    std::vector<ByteString> lines;
};

// The set-up of the shared list pop-up (TMav_Form) that a service shows: picture key,
// bounds, title and layout values (kKeep leaves the pop-up's own), the choice procedure
// by name, the lines, the mode, and for mode 1 the line spacing and the list's top.
struct NpcListPopup {
    static constexpr int32_t kKeep = INT32_MIN;
    ByteString picture;
    int32_t left = 0, top = 0, width = 0, height = 0;
    ByteString title;
    int32_t titleColour = kKeep, titleTop = kKeep, lineColour = kKeep, lineLeft = kKeep;
    bool bigTitle = false;
    std::string choice;
    std::vector<ByteString> lines;
    int32_t mode = 2;
    int32_t spacing = 0, listTop = 0;
};

// The shared list pop-up, shown by the windows that own it; until they install theirs the
// default logs the pop-up as not built.
class NpcListPopupLinks {
public:
    virtual ~NpcListPopupLinks() = default;
    virtual void Show(const NpcListPopup& popup);
};

class NpcServiceWindows {
public:
    // An entry of the window table; a window without an entry, or an entry without its
    // operation, opens nothing.
    struct Opener {
        // Whether the window's single instance exists now.
        // required: an entry of the window table (none: the window does not exist)
        std::function<bool()> exists;
        // Creates the window when it does not exist, registers it and runs the operation.
        // required: an entry of the window table (none: nothing opens)
        std::function<void(const NpcWindowCall&)> open;
    };
    // The same as an opener's `open` for a call the window may keep the lines of (no copy
    // of a long list); without one such a call goes to `open`. Registering an opener again
    // drops it.
    using Taker = std::function<void(NpcWindowCall&&)>;
    void Register(const std::string& window, Opener opener) {
        openers_[window] = std::move(opener);
        takers_.erase(window);
    }
    void RegisterTaker(const std::string& window, Taker taker) { takers_[window] = std::move(taker); }
    void Unregister(const std::string& window) {
        openers_.erase(window);
        takers_.erase(window);
    }
    bool Exists(std::string_view window) const;
    bool Registered(std::string_view window) const;
    // Runs the operation of `window`; `owner` names the subsystem that builds it (the
    // callers' record of who owns the window).
    void Open(std::string_view owner, std::string_view window, const NpcWindowCall& call) const;
    void Open(std::string_view owner, std::string_view window, NpcWindowCall&& call) const;
    // The list pop-up's owner installs its links (nullptr: the defaults again).
    void RegisterListPopup(NpcListPopupLinks* links) { listPopup_ = links; }
    void ShowListPopup(const NpcListPopup& popup) const;

private:
    std::map<std::string, Opener, std::less<>> openers_;
    std::map<std::string, Taker, std::less<>> takers_;
    NpcListPopupLinks* listPopup_ = nullptr;
};

// The table of the client's scene module (an empty one outside a client).
NpcServiceWindows& NpcWindows();

// Runs the head effect of kind 19 or 27; whether it finishes now or waits.
EffectEnd RunNpcService(Tqo_SceneCtrl& scene, const TRud_Effect& head, const TTouchRecord& source);

// The pet merchant's services, which the merchant NPC and the merchant's call scroll both
// offer, with the same checks.
enum class PetMerchantService { Buy, Cure, Foster, TakeBack, Rest };
// The first refusal of the service's checks (the player's note), or empty when it may run.
ByteString PetMerchantRefusal(PetMerchantService service);
// Runs a service that passed its checks: buying opens the pet shop, the others send their
// request.
void RunPetMerchantService(PetMerchantService service);

// The tables the services read, for their tests.
// The jail map of an NPC sect (services 32 and 34): -1 for sects without one, 0 unknown.
int32_t JailMapOfSect(int32_t sect);
// The fee of recording a martial art at a literacy level (service 57).
int32_t ArtRecordFee(int32_t literacyLevel);
// The opponent of the NPC battle of an NPC kind (service 128), 0 for none.
int32_t NpcBattleOpponent(int32_t npcKind);
// Whether a kind-19 service is open to reserved characters (ids 71..400).
bool ServiceOpenToReserved(int32_t service);

}  // namespace qc
