// The byte formats of the game-server link: outgoing records (header prefix, length,
// substituted code), the outer frame with its 2-byte length, the seven scrambler
// variants, the session values that the server's 4-byte seed sets up, and the twelve
// per-message check bytes. Pure transformations of byte strings plus one global set of
// session values; no socket, no queue.
//
// The scrambler data (code-substitution table, header tables, key bytes, fold function
// key, seed mixing, check-byte constants) are installation constants read from the
// settings file (Keys()); the test peer reads the same lines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class KeySettings;

// Record markers after descrambling.
inline constexpr uint8_t kShortMarker0 = 0x8E, kShortMarker1 = 0x63;
inline constexpr uint8_t kLongMarker0 = 0xFB, kLongMarker1 = 0x93;
// Messages up to this length get the short record form.
inline constexpr size_t kShortRecordMaxMessage = 250;

inline constexpr int kHeaderRows = 10;
inline constexpr int kHeaderColumns = 110;

struct WireTables {
    // Byte sent in place of codes 1..255 (entry 0 unused: code 0 is sent unchanged).
    std::array<uint8_t, 256> codeSubstitution{};
    // Header tables A and B, row-major, kHeaderRows x kHeaderColumns entries each.
    std::vector<ByteString> headerA;
    std::vector<ByteString> headerB;
    uint8_t k1 = 0, k2 = 0, k3 = 0;
    // The fold of the 2-byte code field of the first long record: low ^ high ^ foldKey.
    uint8_t foldKey = 0;
    // Seed mixing and check-byte constants (see ApplyConnectionSeed and SessionCheckByte).
    uint32_t seedMix = 0;
    uint32_t checkScale = 1;                  // divides check value 2 before byte 2 uses it
    std::array<uint32_t, 12> checkModuli{};   // each 1..256

    const ByteString& A(int row, int column) const;
    const ByteString& B(int row, int column) const;
};

// Builds the tables from the settings lines "wire_*" (raises a PlainError naming a
// missing or malformed setting).
WireTables LoadWireTables(const KeySettings& keys);
// The tables of this run (loaded from Keys() on first use).
const WireTables& CurrentWireTables();
// Replaces the tables of this run (tests).
void SetWireTables(WireTables tables);

// The session values: one set for the whole program, zero until the first seed.
struct SessionValues {
    int32_t prefixRow = 0;      // 0..9
    int32_t prefixColumn = 0;   // 0..109
    int32_t checkDivisor = 0;
    int32_t variant = 0;        // scrambler variant in force; outside 0..6: no scrambling
    // The check values: five reals and one 64-bit integer; the check bytes use their
    // whole parts.
    std::array<double, 5> checkReals{};
    int64_t checkInt = 0;
};
SessionValues& Session();

// The own character's 8-byte value whose high half feeds check bytes 0, 2, 3 and 4 comes
// from NetWorldView().OwnRoleCheckValue() (net/net_world.h).

// ---- transformations ----------------------------------------------------

// Turns a finished message (code byte first) into an outgoing record. Range error when
// table A's entry is too long for the length field or the long form exceeds 65,535.
void FrameMessage(ByteString& message);
// Scrambles a record with the variant in force and puts the 2-byte frame length in front
// (range error over 65,535 bytes).
void ScrambleMessage(ByteString& record);
// Undoes the variant in force on one frame's content, in place (the content may stand in
// the receive buffer itself).
void DescrambleFrame(std::span<char> content);

// One variant in either direction (variants outside 0..6 leave the bytes as they are).
void ScrambleVariant(std::span<char> s, int variant, uint8_t k1, uint8_t k2, uint8_t k3);
void DescrambleVariant(std::span<char> s, int variant, uint8_t k1, uint8_t k2, uint8_t k3);

// Sets the session values from 4 seed bytes (fewer bytes change nothing and give false).
bool ApplyConnectionSeed(std::string_view seed);
// Replaces the two bytes at 1-based `position` by their fold; a record too short keeps
// its bytes. Returns the shortened record.
ByteString FoldCodeField(const ByteString& record, int position);
// The fold itself (the peer derives its 2-byte code fields from the same rule).
uint8_t FoldCode(uint16_t field);

// Check byte 0..11 of the current session and own character (range error for another
// index or a reduced value above 255).
uint8_t SessionCheckByte(int index);
inline uint8_t SessionCheckByte0() { return SessionCheckByte(0); }
inline uint8_t SessionCheckByte1() { return SessionCheckByte(1); }
inline uint8_t SessionCheckByte2() { return SessionCheckByte(2); }
inline uint8_t SessionCheckByte3() { return SessionCheckByte(3); }
inline uint8_t SessionCheckByte4() { return SessionCheckByte(4); }
inline uint8_t SessionCheckByte5() { return SessionCheckByte(5); }
inline uint8_t SessionCheckByte6() { return SessionCheckByte(6); }
inline uint8_t SessionCheckByte7() { return SessionCheckByte(7); }
inline uint8_t SessionCheckByte8() { return SessionCheckByte(8); }
inline uint8_t SessionCheckByte9() { return SessionCheckByte(9); }
inline uint8_t SessionCheckByte10() { return SessionCheckByte(10); }
inline uint8_t SessionCheckByte11() { return SessionCheckByte(11); }

}  // namespace qc
