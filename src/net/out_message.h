// The writer every outgoing-message builder uses: code byte, sub-code byte, then fields,
// each packed little-endian and range-checked as it is written. A value outside its field
// raises (RangeError) while the message is still in memory, so nothing is queued; the
// finished message leaves through the builder's one queue operation.
//
// The game world that some builders read (own avatar, race state, flags of windows, the
// message log) is reached through OutgoingWorld, an interface the net layer owns; its
// default answers are neutral and silent (the composition root installs the real ones).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_MsgSender;

class OutMessage {
public:
    explicit OutMessage(int64_t code);
    OutMessage(int64_t code, int64_t subCode);
    // Messages carry passwords and card numbers: the bytes are overwritten before the
    // memory goes back (the queue keeps its own copy until it is sent).
    ~OutMessage() { Wipe(); }
    OutMessage(const OutMessage&) = default;
    OutMessage& operator=(const OutMessage&) = default;

    OutMessage& Byte(int64_t v);        // 0 to 255
    OutMessage& Word(int64_t v);        // 0 to 65,535, or a signed value down to -32,768
    OutMessage& Int(int64_t v);         // unsigned 32 bits: 0 to 4,294,967,295
    OutMessage& SignedInt(int64_t v);   // signed 32 bits
    OutMessage& Int64(int64_t v);       // 8 bytes
    OutMessage& Flagged(int64_t v);     // flag byte (1 when not negative), then 4 bytes
    OutMessage& ShortString(std::string_view s);  // length byte (at most 255), bytes
    OutMessage& String(std::string_view s);       // 2-byte length (at most 65,535), bytes
    OutMessage& Text(std::string_view s);         // bytes to the end, no length
    // The builder's next sequence value as an int32; returns it for the check selector.
    int32_t Sequence(Tqo_MsgSender& sender);
    // The check byte of message `name`: the selector plus the message's own offset (the
    // setting "check_offset_<name>"), reduced by the session's divisor.
    OutMessage& Check(const Tqo_MsgSender& sender, std::string_view name, int64_t selector);

    const ByteString& Bytes() const { return m_; }
    size_t Size() const { return m_.size(); }
    // Hands the finished message to the builder's queue operation.
    void Queue(Tqo_MsgSender& sender) const;
    // Overwrites the bytes with zeros, keeping the size.
    void Wipe();

private:
    ByteString m_;
};

// The check byte of message `name` for `selector` (see OutMessage::Check).
uint8_t MessageCheckByte(const Tqo_MsgSender& sender, std::string_view name, int64_t selector);

// A number of the settings file that the builders need (raises when it is missing).
int64_t OutgoingSetting(std::string_view name);

// One record of the group position reports: a character id and its map place.
struct PlaceRecord {
    int64_t id = 0;
    int64_t x = 0;
    int64_t y = 0;
};

// Fields of the last game-master function that a code-115 operation overwrites; an empty
// optional leaves the stored field as it is.
struct GmFunctionFields {
    std::optional<int32_t> target;
    std::optional<int32_t> value;
    std::optional<int32_t> code;
    std::optional<int32_t> option;
    std::optional<ByteString> text;
};

// One race-course point: map x and y in pixels and its kind (0 finish, 1 to 12 a
// checkpoint, 255 no point).
struct RacePoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 255;
};

class OutgoingWorld {
public:
    virtual ~OutgoingWorld() = default;

    // ---- own character and avatar --------------------------------------------------
    // The own avatar's map position in pixels; false without an own avatar.
    virtual bool OwnAvatarPosition(int32_t& x, int32_t& y);
    // The own avatar's map number (entry 0 of the character table); -1 without one.
    virtual int32_t OwnMapNumber();
    virtual bool MoneyLocked();
    virtual int32_t RaceCourse();
    virtual int32_t RaceNextPoint();
    virtual void SetRaceNextPoint(int32_t point);
    virtual bool RaceRunning();
    virtual void SetRaceRunning(bool running);
    // The own character's pending teleport slot (0: none) and its clearing.
    virtual int32_t PendingTeleportSlot();
    virtual void ClearPendingTeleportSlot();
    // The two counters of the own character that the catch-man key is made from.
    virtual void CatchManCounters(int64_t& first, int64_t& second);
    virtual int64_t RemainingPoints();
    // Sets the own character's work skill from a tool item before it is used.
    virtual void SetWorkSkillFromTool(int64_t itemId);

    // ---- the message log -------------------------------------------------------------
    virtual void AddNote(const ByteString& text);
    // A system chat line (channel kind 12, flag 1, no speaker).
    virtual void AddSystemChatLine(const ByteString& text);

    // ---- stage controller, scene and windows -------------------------------------------
    virtual void CancelPendingMove();
    virtual void FinishMapEffect();
    virtual bool InBattle();
    virtual int32_t SceneMode();
    virtual bool HeadquartersToggleFlag();
    virtual bool SiegeClosed();
    // The command panel's stored option byte (teleport memory, sub-code 30).
    virtual int32_t StoredOptionByte();
    virtual bool WugonStudyWindowExists();
    virtual bool WugonLearnWindowExists();
    // The drill window: whether it is in its first mode, and its current value.
    virtual bool DrillWindowFirstMode();
    virtual int32_t DrillWindowValue();
    virtual void CloseDrillWindow();
    // Sets the training-after-logout flag, logs out (the logout sends Code5Request)
    // and closes the connection.
    virtual void LogoutForSelfTraining();
    virtual ByteString GmWindowText();
    virtual void RecordGmFunction(const GmFunctionFields& fields);
    virtual int32_t MenuFunctionNumber();
    virtual void SetMenuFunctionNumber(int32_t number);
    virtual int32_t MenuValue();
    virtual void SetSceneRequestFlag();
    virtual void ClearBattleStoredValue(int32_t kind);
    virtual int32_t SpecialWugonKind(int32_t kind, int32_t martialArt);
    // Keeps the text of a pet bank (28, 29) or pet life-skill (30) message.
    virtual void StorePetText(int32_t subCode, const ByteString& text);
    // The names of the per-role friends list whose marker is the talk marker.
    virtual std::vector<ByteString> MarkedFriendNames();
    // The id of a visible player by name; -1 when not found.
    virtual int64_t PlayerIdByName(const ByteString& name);
    // The horse walk: whether a 16-pixel tile is blocked, and the one-off tile allowance
    // of the world model (taking it clears it).
    virtual bool TileBlocked(int32_t column, int32_t row);
    virtual int32_t TakeTileAllowance();
};

OutgoingWorld& OutgoingWorldView();
void SetOutgoingWorld(OutgoingWorld* world);

class ScopedOutgoingWorld {
public:
    explicit ScopedOutgoingWorld(OutgoingWorld& world);
    ~ScopedOutgoingWorld();
    ScopedOutgoingWorld(const ScopedOutgoingWorld&) = delete;
    ScopedOutgoingWorld& operator=(const ScopedOutgoingWorld&) = delete;

private:
    OutgoingWorld* previous_;
};

}  // namespace qc
