// What a cursor action does, by cursor number. The cursor keeps the picture and the state
// (pick armed, action mode, timed action ...); when a pick is clicked or cancelled, or a
// timed action ends, on a number whose work belongs to another subsystem (tools, cannons,
// item targeting, skill commands ...), it asks this table. Each owning subsystem
// registers its numbers through a registration function of its own; a number nobody
// registered has no work of its own there.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

namespace qc {

class Tqo_Cursor;

class CursorAction {
public:
    virtual ~CursorAction() = default;
    // The click of an armed pick; true when the action keeps the pick (the cursor does
    // not go back to the arrow).
    virtual bool Pick(Tqo_Cursor& cursor);
    // The cancel of an armed pick.
    virtual void PickCancel(Tqo_Cursor& cursor);
    // The end of the timed action.
    virtual void Finish(Tqo_Cursor& cursor);
};

class CursorActions {
public:
    // Registers `action` for `cursor`. Registering the same action again changes nothing;
    // a second, different action for a number is a start-up error (logic error).
    void Register(int32_t cursor, CursorAction& action);
    // The action of `cursor` (null: none registered).
    CursorAction* Find(int32_t cursor) const;

    // Runs the registered operation; nothing for a number nobody registered.
    bool Pick(Tqo_Cursor& cursor, int32_t number) const;
    void PickCancel(Tqo_Cursor& cursor, int32_t number) const;
    void Finish(Tqo_Cursor& cursor, int32_t number) const;

private:
    std::map<int32_t, CursorAction*> actions_;
};

// The cursor action table of this run (the subsystems fill it at start; tests swap it).
CursorActions& CursorActionTable();

}  // namespace qc
