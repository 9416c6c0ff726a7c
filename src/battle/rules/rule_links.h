// What the battle messages and the battle rules ask of units that sit above the rules or
// are built elsewhere: the formation unit's two clears (a fighter that falls or leaves
// takes its formations with it), the special cells of particular maps, and the war-map
// rules that note objects laid on or taken from cells.
//
// Each operation's default is its form while its owner is not installed: it answers a
// neutral value. The battle module installs the forms
// that exist (SetRuleLinks); an owner that builds one adds it to that installed class.
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;

class BattleRuleLinks {
public:
    virtual ~BattleRuleLinks() = default;
    // The laid-out formation of the side-1 fighter in `slot` and of its camp.
    virtual void ClearCampFormation(TJq_Fight& f, int32_t slot);
    // The array art (kinds 1-4) of the side-1 fighter in `slot`.
    virtual void ClearFighterFormation(TJq_Fight& f, int32_t slot);
    // The local fighter moved: the formation it laid out is given up (and reported).
    virtual void DropLocalFormation(TJq_Fight& f);
    // The formation command (button 16): the chosen formation or array art is laid out
    // and reported.
    virtual void LayFormation(TJq_Fight& f);
    // The members of the laid-out formations are counted again (the local fighter moved,
    // or its art lists changed).
    virtual void RefreshFormations(TJq_Fight& f);
    // The art that an art command of the local fighter uses in place of `art` (its
    // established formation's art), with the fighter's ArtId and ArtPower set for it.
    virtual int32_t ApplyCellArt(TJq_Fight& f, int32_t art);
    // A right press on the battle field: the automatic play of a local fighter bound to
    // its partner unit ends (the fight AI's rule).
    virtual void CancelAutoForPartner(TJq_Fight& f);
    // Whether (row, column) is a special cell of the battle's map: `list` is the fight kind
    // the caller asks for (the lists hold only for 28 and 29), `mode` the list kind.
    virtual bool IsMapSpecialCell(TJq_Fight& f, int32_t row, int32_t column, int32_t list, int32_t mode);
    // An object was laid on (row, column), or taken from it (before the cell is emptied).
    virtual void OnCellObjectPlaced(TJq_Fight& f, int32_t row, int32_t column);
    virtual void OnCellObjectTaken(TJq_Fight& f, int32_t row, int32_t column);
    // One step of the fighters' action phases (forced: at once, whatever the 75 ms).
    virtual void AdvanceActionPhases(TJq_Fight& f, bool force);
    // The side-2 fighter in `slot` takes its AI record again (the fight AI's refill) and
    // copies it into its own.
    virtual void RefillFighterAi(TJq_Fight& f, int32_t slot);
};

// The links in use (the defaults until the battle module installs its own; never null).
BattleRuleLinks& RuleLinks();
// Installs `links` (nullptr: the defaults again); returns the links it replaced.
BattleRuleLinks* SetRuleLinks(BattleRuleLinks* links);

// Installs links for the length of a scope (tests).
class ScopedRuleLinks {
public:
    explicit ScopedRuleLinks(BattleRuleLinks& links) : saved_(SetRuleLinks(&links)) {}
    ~ScopedRuleLinks() { SetRuleLinks(saved_); }
    ScopedRuleLinks(const ScopedRuleLinks&) = delete;
    ScopedRuleLinks& operator=(const ScopedRuleLinks&) = delete;

private:
    BattleRuleLinks* saved_;
};

}  // namespace qc
