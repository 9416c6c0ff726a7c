// Tqo_MsgSender: the single object that turns a game action into an outgoing message.
// Every operation assembles the message in memory (code byte, sub-code byte, fields,
// little-endian) and hands it to Tqo_Commute::QueueMessage; none waits for an answer.
//
// This unit holds the builder's state and core: the sequence value, the check-byte
// selector, the login message, the server list and the game-master jail command. The
// per-message operations are added beside it as the features need them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_Commute;

class Tqo_MsgSender {
public:
    static constexpr int kMaxServerLines = 10001;

    // Messages go to `commute` (the global Commute when null).
    explicit Tqo_MsgSender(Tqo_Commute* commute = nullptr);

    // ---- state ------------------------------------------------------------
    int32_t LastDestX = 0;
    int32_t LastDestY = 0;
    int32_t LastAvatarX = 0;
    int32_t LastAvatarY = 0;
    int32_t SequenceValue = 0;
    int32_t MoveCounter = 0;
    uint32_t JumpMark = 0;        // game tick of creation, then of the last half-hour jump
    std::vector<ByteString> ServerLines;  // up to kMaxServerLines
    int32_t ServerLineCount = 0;

    // ---- core -------------------------------------------------------------
    // Advances and returns the sequence value: 1 while the connection's restart flag is
    // set, otherwise the value plus 1 to 5 (overflow error past 2^31 - 1).
    int32_t NextSequence();
    void ResetLastPosition();
    // Resets what the main loop resets before a re-login after a lost connection.
    void ResetForRelogin();
    // The check byte a message carries: (selector + offset) modulo the session's check
    // divisor picks one of the twelve session check bytes; 12 or more, negative, or no
    // divisor gives 0. Overflow error when the sum leaves 32 bits.
    uint8_t CheckByteFor(int64_t selector, int32_t offset) const;

    static ByteString PackWord(uint16_t value);
    static ByteString PackInt(uint32_t value);

    // Queues `message` (code first) on the connection; the one exit of every builder.
    void Queue(const ByteString& message);

    // ---- messages of the core ---------------------------------------------
    // LoginRequest (code 1, sub-code 0): account, password, file-version text.
    void SendLogin(std::string_view account, std::string_view password);
    // The code byte followed by a payload built by the caller.
    void SendWithCode(uint8_t code, std::string_view payload);
    // ClientCheckReport (code 24): the first fixed value, session check byte 1, the
    // second fixed value and the client build value (the two fixed values are settings:
    // "client_check_first" and "client_check_second"; a missing one is a read error and
    // nothing is sent).
    void SendClientCheckReport(int32_t clientBuildValue);
    // Reads "\SERVER.INI" of the data root into the server lines (ReadError when it
    // cannot be read, RangeError past 10,001 lines).
    void ReadServerList();
    // GmCommand (code 115): player id, command, days; for the game-master characters
    // also a line in the jail log "\UVO_GM_Prison.txt".
    void SendGmJail(int32_t playerId, int32_t command, int32_t days);

private:
    Tqo_Commute& Link() const;
    int32_t Random(int32_t n);

    Tqo_Commute* commute_;
};

// The one message builder; created by the stage controller with the login stage.
Tqo_MsgSender*& MsgSender();

// The texts of the program that the login message carries (set at start-up by the main
// window): the executable's file-version text and the account given on the command line.
ByteString& FileVersionText();
ByteString& CommandLineAccount();

}  // namespace qc
