// WindowFactories: every window class of the client by name, each with a factory that
// makes a new window, not yet registered with the menu handler nor shown. Each module
// adds the window classes it owns from its `RegisterWindows`, one line a class:
//   windows.Add<Tqo_LoginForm>("Tqo_LoginForm");
// A window whose constructor takes arguments gets a factory that supplies sound defaults:
//   windows.Add("TMav_NpcTalk", [] -> Tqo_GrBasic* { return new TMav_NpcTalk(0); });
// A pop-up that its owner window makes comes with an owner of its own (PopWithOwner).
// The context owns one set; the test that opens every window walks it, so a window class
// that registers here is built, drawn and freed headless with nothing else to add.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/qo_element.h"

namespace qc {

class WindowFactories {
public:
    // A plain function: a factory holds no state of its own.
    using Factory = Tqo_GrBasic* (*)();
    struct Entry {
        std::string name;
        Factory make = nullptr;
    };

    // Adds `name`; a name given twice or a missing factory is a start-up error.
    void Add(std::string name, Factory make);
    template <class W>
    void Add(std::string name) {
        Add(std::move(name), []() -> Tqo_GrBasic* { return new W(); });
    }

    // A new window of the class `name` (the caller owns it), or null for an unknown name.
    Tqo_GrBasic* Make(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Every entry, in the order added.
    const std::vector<Entry>& All() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

private:
    const Entry* Find(std::string_view name) const;

    std::vector<Entry> entries_;
};

// Holds the owner of a PopWithOwner; a base of its own, so that the owner is made before
// the pop-up and freed after it.
template <class Owner>
struct PopOwnerHolder {
    std::unique_ptr<Owner> popOwner = std::make_unique<Owner>();
};

// A pop-up that its owner window makes and reads back (a drop-down list), made alone with
// a fresh owner, never shown, that lives as long as the pop-up:
//   windows.Add("Tqo_RankPop", []() -> Tqo_GrBasic* { return new PopWithOwner<Tqo_RankPop, Tqo_OrgRankForm>(); });
template <class Pop, class Owner>
class PopWithOwner final : private PopOwnerHolder<Owner>, public Pop {
public:
    PopWithOwner() : Pop(*this->popOwner) {}
};

}  // namespace qc
