// Every subsystem's registrations together: which codes are routed, which are ignored,
// which subsystem's entry takes a code, and what a pending entry does with its records.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "root/composition_root.h"
#include "support/log_lines.h"

namespace qc::test {
namespace {

using Kind = MessageRegistry::Kind;

const std::set<int> kIgnoredCodes = {0,   12,  14,  15,  18,  25,  59,  65,  160, 163, 192, 193, 195,
                                     196, 197, 200, 201, 202, 203, 204, 205, 206, 207, 208, 254};

TEST(HandlerCoverage, Routes231CodesAndIgnoresTheOther25) {
    ClientContext ctx;
    RegisterAllHandlers(ctx);
    const MessageRegistry& m = ctx.Messages();
    int routed = 0;
    for (int code = 0; code < 256; ++code) {
        const Kind kind = m.KindOf(static_cast<uint8_t>(code));
        EXPECT_EQ(kind == Kind::Ignored, kIgnoredCodes.count(code) == 1) << code;
        if (kind != Kind::Ignored) {
            ++routed;
            if (kind != Kind::Split) {
                EXPECT_NE(m.NameOf(static_cast<uint8_t>(code)), nullptr) << code;
            }
        }
    }
    EXPECT_EQ(routed, 231);
    EXPECT_EQ(m.KindOf(151), Kind::Split);
}

TEST(HandlerCoverage, EachCodeGoesToItsSubsystemsEntry) {
    ClientContext ctx;
    RegisterAllHandlers(ctx);
    const MessageRegistry& m = ctx.Messages();
    // The stage controller's built handlers.
    for (int code : {1, 3, 5, 22, 30, 37, 54, 148, 255}) {
        EXPECT_EQ(m.KindOf(static_cast<uint8_t>(code)), Kind::Handled) << code;
    }
    EXPECT_STREQ(m.NameOf(1), "Tqo_StageCtrl.HandleLoginResult");
    EXPECT_STREQ(m.NameOf(209), "Tqo_StageCtrl.HandleBattleStart");
    EXPECT_STREQ(m.NameOf(2), "Tqo_StageCtrl.HandleCharactersAppear");
    // The battle receiver takes 44 codes; war mode, the item effects and the feature
    // message handlers their own.
    int battle = 0;
    for (int code = 0; code < 256; ++code) {
        const char* name = m.NameOf(static_cast<uint8_t>(code));
        if (name && std::string(name) == "HandleFightPacket") ++battle;
    }
    EXPECT_EQ(battle, 44);
    for (int code : {198, 210, 230, 251, 253}) EXPECT_STREQ(m.NameOf(static_cast<uint8_t>(code)), "HandleFightPacket");
    EXPECT_STREQ(m.NameOf(252), "HandleWarModePacket");
    EXPECT_STREQ(m.NameOf(93, 4), "HandleItemEffectMessage");
    // The notice handler owns all of 93 and hands the catalogue (9/2) to the mall.
    EXPECT_STREQ(m.NameOf(93, 9), "HandleItemEffectMessage");
    EXPECT_STREQ(m.NameOf(172, 52), "MallFeaturedGoods");
    EXPECT_STREQ(m.NameOf(184, 190), "TLix_ChessMJ.HandleMessage");
    EXPECT_STREQ(m.NameOf(172, 1), "Tqo_StageCtrl.HandlePlayerInspection");
    // The prison messages are split: the jail list window's owner takes 1 and 2, the
    // handlers 3 to 5.
    EXPECT_EQ(m.KindOf(175), Kind::Split);
    EXPECT_STREQ(m.NameOf(175, 1), "Tqo_StageCtrl.ShowPrisonerList");
    for (uint8_t s = 1; s <= 5; ++s) EXPECT_EQ(m.PartKind(175, s), Kind::Handled) << int(s);
    // The prison message has no member for the other sub-codes: they are ignored.
    for (uint8_t s : {0, 6, 255}) EXPECT_STREQ(m.NameOf(175, s), "Tqo_StageCtrl.HandlePrisonMessage") << int(s);

    struct Case {
        int firstByte;
        const char* name;  // null: ignored
        Kind kind = Kind::Pending;
    };
    const Case cases[] = {{0, nullptr},
                          {1, "Tqo_StageCtrl.HandleSmsSendResult", Kind::Handled},
                          {10, "Tqo_StageCtrl.HandleSmsSendResult", Kind::Handled},
                          {11, "HandleColourBallCardMessage", Kind::Handled},
                          {30, "HandleColourBallCardMessage", Kind::Handled},
                          {31, "HandleNumberLotteryMessage", Kind::Handled},
                          {50, "HandleNumberLotteryMessage", Kind::Handled},
                          {51, nullptr},
                          {255, nullptr}};
    for (const Case& c : cases) {
        if (c.name) {
            EXPECT_STREQ(m.NameOf(151, c.firstByte), c.name) << c.firstByte;
            EXPECT_EQ(m.PartKind(151, static_cast<uint8_t>(c.firstByte)), c.kind) << c.firstByte;
        } else {
            EXPECT_EQ(m.NameOf(151, c.firstByte), nullptr) << c.firstByte;
        }
    }
}

// The split codes whose sub-codes belong to a family handler leave no sub-code ignored:
// one that no subsystem has taken is pending under that handler.
TEST(HandlerCoverage, DeclaredSplitCodesLeaveNoSubCodeIgnored) {
    ClientContext ctx;
    RegisterAllHandlers(ctx);
    const MessageRegistry& m = ctx.Messages();
    // A declared split code with no part for a sub-code holds it pending under its owner.
    {
        ClientContext own;
        own.Messages().DeclareSplit(14, "FamilyHandler");
        own.Messages().Register(14, 1, 1, "Member", [](ClientContext&, PayloadReader&) {});
        EXPECT_EQ(own.Messages().PartKind(14, 2), Kind::Pending);
        EXPECT_STREQ(own.Messages().NameOf(14, 2), "FamilyHandler");
    }
    // The horses, the organisations, the prison, the miscellaneous group, the records and
    // table games, the carts, masters and map-event objects, the personal answers,
    // the house, land and service messages, the ships, the life skills and the sects have
    // every sub-code built: none is ignored and none waits for its family handler any more.
    for (const uint8_t code : {172, 173, 175, 181, 184, 185, 186, 187, 188, 189, 190, 191}) {
        EXPECT_EQ(m.KindOf(code), Kind::Split) << int(code);
        for (int b = 0; b < 256; ++b) {
            EXPECT_NE(m.PartKind(code, static_cast<uint8_t>(b)), Kind::Ignored) << int(code) << "/" << b;
            EXPECT_TRUE(m.HasPart(code, static_cast<uint8_t>(b))) << int(code) << "/" << b;
        }
    }
    // The parts that subsystems built stay theirs.
    EXPECT_STREQ(m.NameOf(186, 25), "TMav_CtrlBoat.HandleNotice");
    EXPECT_STREQ(m.NameOf(185, 41), "Tqo_StageCtrl.HandleServerObject");
    EXPECT_STREQ(m.NameOf(172, 52), "MallFeaturedGoods");
}

TEST(HandlerCoverage, EveryPendingEntryLogsOnceAndDropsWithoutThePayload) {
    ClientContext ctx;
    RegisterAllHandlers(ctx);
    MessageRegistry& m = ctx.Messages();
    LogLines log;
    // A whole code for each pending entry, and one first byte for each pending part name of
    // a split code.
    std::vector<std::pair<int, int>> pending;
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<uint8_t>(code);
        if (m.KindOf(c) == Kind::Pending) pending.push_back({code, -1});
        if (m.KindOf(c) != Kind::Split) continue;
        std::set<std::string> names;
        for (int b = 0; b < 256; ++b)
            if (m.PartKind(c, static_cast<uint8_t>(b)) == Kind::Pending && names.insert(m.NameOf(c, b)).second)
                pending.push_back({code, b});
    }
    // The list shrinks as the subsystems are built; a code of the test's own stands for a
    // pending entry once none is left.
    if (pending.empty()) {
        m.RegisterPending(14, "NotBuiltOwner");
        pending.push_back({14, -1});
    }

    for (int round = 0; round < 2; ++round) {
        for (const auto& [code, firstByte] : pending) {
            ByteString payload = "PAYLOADSECRET";
            if (firstByte >= 0) payload[0] = static_cast<char>(firstByte);
            m.Dispatch(ctx, static_cast<uint8_t>(code), payload);
        }
    }
    EXPECT_EQ(m.DroppedRecords(), 0u);
    EXPECT_EQ(log.lines.size(), pending.size());
    for (const auto& [code, firstByte] : pending) {
        const char* name = m.NameOf(static_cast<uint8_t>(code), firstByte);
        ASSERT_NE(name, nullptr) << code;
        // A sub-code nobody registered is named with its first byte.
        const bool gap = firstByte >= 0 && !m.HasPart(static_cast<uint8_t>(code), static_cast<uint8_t>(firstByte));
        const std::string where = std::to_string(code) + (gap ? "/" + std::to_string(firstByte) : "");
        EXPECT_EQ(log.Count("server message " + where + " (" + name + ")"), 1) << code;
    }
    EXPECT_EQ(log.Count("AYLOADSECRET"), 0);
}

TEST(HandlerCoverage, RegisteringTwiceIsAStartUpError) {
    ClientContext ctx;
    RegisterAllHandlers(ctx);
    EXPECT_THROW(RegisterAllHandlers(ctx), GameError);
}

}  // namespace
}  // namespace qc::test
