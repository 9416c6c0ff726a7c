// The party, team, sect and gang tables as the party messages fill them: parties formed,
// joined, left and disbanded with their teams on the map, the party list, sect and gang
// records, and the tables' own edge cases.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "support/note_recorder.h"
#include "text/game_setting.h"
#include "world/followers.h"
#include "world/parties.h"
#include "world/party_handlers.h"
#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

ByteString PtI16(int16_t v) {
    return ByteString{static_cast<char>(v & 0xFF), static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF)};
}
ByteString PtI32(int32_t v) {
    ByteString p;
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return p;
}
ByteString PtB(uint8_t v) { return ByteString(1, static_cast<char>(v)); }
ByteString PtShort(const ByteString& s) { return PtB(static_cast<uint8_t>(s.size())) + s; }

class PartyTablesTest : public WorldTest {
protected:
    PartyTablesTest() {
        RegisterPartyHandlers(context.Messages());
        context.messageLog.Set(&log);
    }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    Tqo_Player& Player(int32_t id, const char* name) {
        Tqo_Player& p = *players->GetPlayer(players->IndexOrAdd(id));
        p.SetName(name);
        return p;
    }
    int16_t PartyIdOf(int32_t id) const { return players->Find(id)->PartyId; }
    std::vector<int32_t> Members(int16_t partyId) const { return parties.Find(partyId)->MemberIds; }

    NoteRecorder log;
    Tqo_PartyManager parties;
    Tqo_GroupManager groups;
    Tqo_FactionManager sects;
    Tqo_OrgManager gangs;
    ScopedGlobal<Tqo_PartyManager*> partyScope{PartyManager(), &parties};
    ScopedGlobal<Tqo_GroupManager*> groupScope{GroupManager(), &groups};
    ScopedGlobal<Tqo_FactionManager*> sectScope{FactionManager(), &sects};
    ScopedGlobal<Tqo_OrgManager*> gangScope{OrgManager(), &gangs};
};

TEST_F(PartyTablesTest, APartyFormsTakesMembersLosesThemAndIsDisbandedWithItsTeam) {
    MakeOwn(4321, 1, 100, 100);
    Player(4321, "Me");
    Player(20, "Ann");
    Player(21, "Bo");
    Player(22, "Cy");
    Tqo_Man& ann = MakeMan(20, 1, 120, 100);
    MakeMan(21, 1, 140, 100);

    // The own character forms party 7: its record, the party's leader and the own team.
    Send(42, PtI32(4321) + PtI16(7) + "Wolves");
    ASSERT_NE(parties.Find(7), nullptr);
    EXPECT_EQ(parties.Find(7)->LeaderId, 4321);
    EXPECT_EQ(parties.Find(7)->Name, "Wolves");
    EXPECT_EQ(PartyIdOf(4321), 7);
    ASSERT_NE(groups.OwnGroup, nullptr);
    EXPECT_EQ(groups.OwnGroup->Name, "Wolves");
    EXPECT_TRUE(men->Find(4321)->IsGroupLeader);

    // Ann and Bo join (notes for the own team), Cy is not in view: party only.
    Send(47, PtB(1) + PtI32(20) + PtI32(4321));
    Send(47, PtB(1) + PtI32(21) + PtI32(4321));
    Send(47, PtB(1) + PtI32(22) + PtI32(4321));
    EXPECT_EQ(Members(7), (std::vector<int32_t>{20, 21, 22}));
    EXPECT_EQ(groups.OwnGroup->MemberIds, (std::vector<int32_t>{20, 21}));
    EXPECT_EQ(ann.Group, groups.OwnGroup);
    EXPECT_EQ(ann.GroupId, 4321);

    // Ann is kicked, Bo leaves: both records and characters leave party and team.
    Send(44, PtI32(20));
    Send(45, PtI32(21));
    EXPECT_EQ(Members(7), (std::vector<int32_t>{22}));
    EXPECT_EQ(PartyIdOf(20), 0);
    EXPECT_EQ(PartyIdOf(21), 0);
    EXPECT_TRUE(groups.OwnGroup->MemberIds.empty());
    EXPECT_EQ(ann.Group, nullptr);
    EXPECT_EQ(ann.GroupId, 0);

    // The disbanding clears every membership and the team.
    Send(43, PtI32(4321));
    EXPECT_EQ(parties.Find(7), nullptr);
    EXPECT_EQ(PartyIdOf(4321), 0);
    EXPECT_EQ(PartyIdOf(22), 0);
    EXPECT_EQ(groups.FindGroup(4321), nullptr);
    EXPECT_EQ(groups.OwnGroup, nullptr);
    EXPECT_FALSE(men->Find(4321)->IsGroupLeader);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"Ann 加入你方队伍", "Bo 加入你方队伍"}));
}

TEST_F(PartyTablesTest, JoiningAnotherTeamAndTheLeaderLeaving) {
    MakeOwn(4321, 1, 100, 100);
    Player(4321, "Me");
    Player(30, "Lead");
    MakeMan(30, 1, 130, 100);
    Send(42, PtI32(30) + PtI16(9) + "Cranes");
    // Formed again: one team, the one the leader links.
    Send(42, PtI32(30) + PtI16(9) + "Herons");
    EXPECT_EQ(groups.Count, 1);
    EXPECT_EQ(groups.FindGroup(30)->Name, "Herons");
    EXPECT_EQ(men->Find(30)->Group, groups.FindGroup(30));
    // The own character joins: its note; the team is not the own one before it joined.
    Send(47, PtB(1) + PtI32(4321) + PtI32(30));
    EXPECT_EQ(PartyIdOf(4321), 9);
    EXPECT_EQ(groups.OwnGroup, groups.FindGroup(30));
    // A joiner whose leader is not in the directory gets party id 0.
    Player(31, "Solo").PartyId = 5;
    Send(47, PtB(1) + PtI32(31) + PtI32(999));
    EXPECT_EQ(PartyIdOf(31), 0);
    // The leader leaving removes the whole party; the own character leaving gets its note.
    Send(45, PtI32(30));
    EXPECT_EQ(parties.Find(9), nullptr);
    EXPECT_EQ(PartyIdOf(4321), 0);
    EXPECT_EQ(groups.FindGroup(30), nullptr);
    EXPECT_EQ(men->Find(4321)->Group, nullptr);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"你已经加入队伍"}));
}

TEST_F(PartyTablesTest, SeventhMembersAreIgnoredByPartiesAndTeams) {
    Player(1, "L");
    MakeMan(1, 1, 100, 100);
    Send(42, PtI32(1) + PtI16(3) + "Seven");
    for (int32_t id = 2; id <= 8; ++id) {
        Player(id, "M");
        MakeMan(id, 1, 100 + id, 100);
        Send(47, PtB(1) + PtI32(id) + PtI32(1));
    }
    EXPECT_EQ(Members(3).size(), 6u);
    EXPECT_EQ(groups.FindGroup(1)->MemberIds.size(), 6u);
    EXPECT_EQ(men->Find(8)->Group, nullptr);
    // A repeated member is not added twice.
    groups.AddMember(groups.FindGroup(1), *men->Find(2));
    EXPECT_EQ(groups.FindGroup(1)->MemberIds.size(), 6u);
}

TEST_F(PartyTablesTest, PartyListRecreatesThePartiesAndRebuildsTheTeams) {
    MakeOwn(4321, 1, 100, 100);
    Player(4321, "Me").PartyId = 4;
    Player(40, "Lead").PartyId = 4;
    Player(41, "Far").PartyId = 6;
    MakeMan(40, 1, 140, 100);
    MakeMan(41, 1, 160, 100);
    // Party 6's leader (50) is not in the directory: no leader, no team.
    Send(69, PtI16(4) + PtI32(40) + PtShort("Oaks") + PtI16(6) + PtI32(50) + PtShort("Pines"));
    EXPECT_EQ(parties.Count, 2);
    EXPECT_EQ(parties.Find(4)->Name, "Oaks");
    EXPECT_EQ(parties.Find(6)->LeaderId, 0);
    ASSERT_NE(groups.FindGroup(40), nullptr);
    EXPECT_EQ(groups.FindGroup(40)->MemberIds, (std::vector<int32_t>{4321}));
    EXPECT_EQ(groups.OwnGroup, groups.FindGroup(40));
    EXPECT_EQ(groups.Count, 1);
    // A record cut inside its fixed part is dropped after the records before it.
    const uint64_t dropped = context.Messages().DroppedRecords();
    Send(69, PtI16(8) + PtI32(40) + PtShort("Elms") + PtI16(9) + PtI32(4)[0]);
    EXPECT_EQ(context.Messages().DroppedRecords(), dropped + 1);
    EXPECT_NE(parties.Find(8), nullptr);
    EXPECT_EQ(parties.Find(9), nullptr);
}

TEST_F(PartyTablesTest, PartyTableEdgeCases) {
    for (int32_t id : {1, 2, 3, 4}) Player(id, "P").PartyId = 5;
    const int32_t first = parties.AddParty(5);
    Tqo_Party& p = *parties.GetParty(first);
    p.SetLeader(1, "A name longer than twenty bytes");
    EXPECT_EQ(p.Name.size(), 20u);
    for (int32_t id : {2, 3, 4}) p.AddMember(id);
    // Removing the middle member keeps the order of the others.
    p.RemoveMember(3);
    EXPECT_EQ(p.MemberIds, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(PartyIdOf(3), 0);
    p.RemoveMember(99);
    EXPECT_EQ(p.MemberIds.size(), 2u);
    // Adding a held id replaces the party and clears the old memberships first.
    EXPECT_EQ(parties.AddParty(5), first);
    EXPECT_TRUE(parties.Find(5)->MemberIds.empty());
    EXPECT_EQ(PartyIdOf(1), 0);
    EXPECT_EQ(PartyIdOf(2), 0);
    // Removing the party in the highest place lowers Top past the holes below it.
    parties.AddParty(6);
    parties.AddParty(7);
    parties.RemoveParty(6);
    EXPECT_EQ(parties.Top, 3);
    parties.RemoveParty(7);
    EXPECT_EQ(parties.Top, 1);
    EXPECT_EQ(parties.Count, 1);
}

TEST_F(PartyTablesTest, SectRecordsFillTheSectTableAndTheShownNames) {
    Player(60, "Head").FactionId = 10;
    Player(61, "New").FactionId = 120;
    auto record = [](int32_t head, int16_t id, const ByteString& name, uint8_t length) {
        ByteString r = PtI32(head) + PtI16(id) + PtB(length) + name;
        r.resize(15, '\0');
        for (int32_t v = 1; v <= 8; ++v) r += PtI32(v * 100);
        return r;
    };
    EXPECT_EQ(sects.Count, 42);
    EXPECT_EQ(sects.NameOf(10), "少林派");
    // A built-in sect takes the new record; a new sect is added; a length above 8 keeps 8.
    Send(67, PtI16(2) + record(60, 10, "NewShao", 7) + record(61, 120, "ABCDEFGH", 200));
    EXPECT_EQ(sects.Count, 43);
    EXPECT_EQ(sects.Find(10)->Name, "NewShao");
    EXPECT_EQ(sects.Find(10)->HeadId, 60);
    EXPECT_EQ(sects.Find(120)->Name, "ABCDEFGH");
    EXPECT_EQ(sects.Find(120)->RankPlaces[7], 800);
    // The grade places are not member ranks: the five member pairs stay empty, so no id
    // has a rank; a pair gives its rank to the first id that matches.
    EXPECT_EQ(sects.Find(120)->FindMemberRank(300), -1);
    Tqo_Faction member;
    member.MemberRanks[1] = {61, 2};
    member.MemberRanks[3] = {61, 4};
    EXPECT_EQ(member.FindMemberRank(61), 2);
    EXPECT_EQ(member.FindMemberRank(62), -1);
    EXPECT_EQ(players->Find(60)->FactionName, "NewShao");
    EXPECT_EQ(players->Find(61)->FactionName, "ABCDEFGH");
    // A count of 0 reads nothing.
    Send(67, PtI16(0));
    EXPECT_EQ(sects.Count, 43);
}

TEST_F(PartyTablesTest, GangRecordsWithOfficerGradesAndTheSimplifiedName) {
    Player(70, "Boss").OrgId = 3;
    auto record = [](int16_t id, const ByteString& name) {
        ByteString r = PtI16(id);
        for (int32_t place = 1; place <= 15; ++place) r += PtI32(1000 + place);
        return r + PtShort(name);
    };
    ScopedGlobal<int32_t> typeScope{ChineseType(), 0};
    struct Case {
        int32_t chineseType;
        ByteString expected;
    };
    for (const Case& c : {Case{0, "百花帮"}, Case{1, "扛花帮"}}) {
        ChineseType() = c.chineseType;
        gangs = Tqo_OrgManager();
        Send(68, record(3, "扛花帮") + record(4, "Two"));
        ASSERT_NE(gangs.Find(3), nullptr);
        EXPECT_EQ(gangs.Find(3)->Name, c.expected);
        EXPECT_EQ(players->Find(70)->OrgName, c.expected);
    }
    const Tqo_Organization& g = *gangs.Find(3);
    const int32_t grades[15] = {1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(g.Officers[static_cast<size_t>(i)].Id, 1001 + i);
        EXPECT_EQ(g.Officers[static_cast<size_t>(i)].Grade, grades[i]);
    }
    EXPECT_EQ(gangs.Find(4)->Name, "Two");
}

TEST_F(PartyTablesTest, TopGangSectListAndSectFlags) {
    Send(47, PtB(3) + PtI16(12));
    EXPECT_EQ(gangs.TopOrgId, 12);
    // Kind 33 (row 5) with two ids, then kind 101 ends the list with the art title's id;
    // the entry after it is not read.
    Send(47, PtB(5) + PtB(3) + PtB(33) + PtB(2) + PtI32(500) + PtI32(501) + PtB(101) + PtB(1) + PtI32(900) + PtB(10) + PtB(1) + PtI32(7));
    EXPECT_EQ(sects.TitleHolders[4][0], 500);
    EXPECT_EQ(sects.TitleHolders[4][1], 501);
    EXPECT_EQ(players->SelfArtFirstId, 900);
    EXPECT_EQ(sects.TitleHolders[7][0], 0);
    // A kind outside the table stops the reading.
    Send(47, PtB(5) + PtB(2) + PtB(99) + PtB(1) + PtI32(5) + PtB(10) + PtB(1) + PtI32(6));
    EXPECT_EQ(sects.TitleHolders[7][0], 0);
    // The general flag and the entry flag of sect 19 (entry 5); other values change nothing.
    struct Case {
        ByteString payload;
        uint8_t table, entry19;
    };
    const Case cases[] = {{PtB(6) + PtB(1), 1, 0}, {PtB(7) + PtB(1) + PtI16(19), 1, 1}, {PtB(7) + PtB(3) + PtI16(19), 1, 1},
                          {PtB(6) + PtB(2), 0, 1}, {PtB(7) + PtB(2) + PtI16(19), 0, 0}};
    for (const Case& c : cases) {
        Send(47, c.payload);
        EXPECT_EQ(sects.SectFlags[0].TableFlag, c.table);
        EXPECT_EQ(sects.SectFlags[5].SectId, 19);
        EXPECT_EQ(sects.SectFlags[5].EntryFlag, c.entry19);
    }
}

}  // namespace
}  // namespace qc::test
