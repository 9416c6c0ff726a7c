// The game's fixed texts: named constant arrays of GBK byte strings (the source is UTF-8,
// the compiler stores every narrow literal as GBK). Readers index them by position; an
// index outside an array raises a range error instead of reading a neighbour.
//
// Arrays of long texts (dialogue, help, descriptions, NPC chat lines, long name lists)
// keep their fixed entry counts, but only their first entry is known so far: the others
// are empty until the game data supplies them. Such arrays say so beside their definition.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "base/errors.h"

namespace qc {

template <std::size_t N>
struct TextArray {
    std::array<std::string_view, N> items;

    static constexpr std::size_t size() { return N; }
    // Checked access: a position outside 0..N-1 raises RangeError.
    template <typename I>
    std::string_view operator[](I index) const {
        return items[CheckIndex(index, N)];
    }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
};

// The entries as C strings, for readers that keep `const char*` lists: every entry is a
// literal, so each view ends in a NUL.
template <std::size_t N>
std::array<const char*, N> TextPointers(const TextArray<N>& texts) {
    std::array<const char*, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = texts.items[i].data();
    return out;
}

// The entries as byte strings, for readers that fill lists.
template <std::size_t N>
std::vector<ByteString> TextLines(const TextArray<N>& texts) {
    return std::vector<ByteString>(texts.begin(), texts.end());
}

// =====

// Engine base and media
extern const TextArray<26> LetterKeys;  // the capital letters in alphabetical order

// Window framework
extern const TextArray<21> GmCommandNames;  // game-master command names (mute, unmute, jump ...)
extern const TextArray<6> StudyLines;  // study progress lines
extern const TextArray<5> ShipHoldNames;  // ship hold names

// Application, stages and server-message dispatch
extern const TextArray<9> TauntLines;  // battle taunt lines
extern const TextArray<2> EnhanceResultShort;  // enhance succeeded or failed

// World model
extern const TextArray<2> PetTiredNotes;  // pet too tired
extern const TextArray<9> PetSounds;  // pet sound lines
extern const TextArray<10> NoviceRankNames;  // novice rank names
extern const TextArray<11> LifeSkillNamesRanking;  // life-skill names (rankings)
extern const TextArray<32> SectNames;  // sect names
extern const TextArray<7> SectRanksA;  // sect rank titles, set A
extern const TextArray<14> SectRanksB;  // sect rank titles, set B
extern const TextArray<14> SectRanksC;  // sect rank titles, set C
extern const TextArray<7> SectRanksD;  // sect rank titles, set D
extern const TextArray<14> SectRanksE;  // sect rank titles, set E
extern const TextArray<7> SectRanksF;  // sect rank titles, set F
extern const TextArray<7> SectRanksG;  // sect rank titles, set G
extern const TextArray<7> SectRanksH;  // sect rank titles, set H
extern const TextArray<7> SectRanksI;  // sect rank titles, set I
extern const TextArray<7> SectRanksJ;  // sect rank titles, set J
extern const TextArray<7> SectRanksK;  // sect rank titles, set K
extern const TextArray<14> SectRanksL;  // sect rank titles, set L
extern const TextArray<7> SectRanksM;  // sect rank titles, set M
extern const TextArray<7> SectRanksN;  // sect rank titles, set N
extern const TextArray<7> SectRanksO;  // sect rank titles, set O
extern const TextArray<7> SectRanksP;  // sect rank titles, set P
extern const TextArray<252> EmoteLines;  // emote lines (you and others)
extern const TextArray<36> EscortCartNamesA;  // escort cart names
extern const TextArray<24> EscortCartNamesB;  // escort cart names
extern const TextArray<20> EscortConvoyNames;  // escort convoy names
extern const TextArray<4> EscortClientKinds;  // escort client kinds
extern const TextArray<30> EscortClientLines;  // escort client lines
extern const TextArray<12> NpcChatLinesNewYear;  // NPC chat lines (new year)
extern const TextArray<16> NpcChatLinesSpring;  // NPC chat lines (spring)
extern const TextArray<4> NpcChatLinesMartial;  // NPC chat lines (martial arts)
extern const TextArray<49> ParrotLines;  // talking pet lines
extern const TextArray<2> DestinyWeaponMenu;  // destiny weapon menu
extern const TextArray<3> PlaceRankNames;  // champion, runner-up, third
extern const TextArray<3> LeaderTitleNames;  // leader titles

// Own character
extern const TextArray<13> LifeSkillNamesFull;  // life-skill names, longer list

// Scene and map events
extern const TextArray<12> RegionNames;  // region names of the world map
extern const TextArray<6> EntryConditionNotes;  // map entry conditions
extern const TextArray<462> MapNames;  // map names by map number
extern const TextArray<27> ToolSetNames;  // life-skill tool sets
extern const TextArray<9> SceneRestrictionParts;  // scene restriction message parts
extern const TextArray<2> TokenNames;  // token names
extern const TextArray<5> ConfessionMenu;  // confession board menu
extern const TextArray<2> HeavenWeaponMenu;  // heaven weapon menu

// Main game windows
extern const TextArray<51> PlaceNames;  // place names (cities, valleys, mazes)
extern const TextArray<16> VillageNames;  // village names
extern const TextArray<7> MartialTeachingMenu;  // martial-art teaching menu
extern const TextArray<2> PlayerPickMenu;  // pick a player by clicking or by name
extern const TextArray<4> GunColumnLabels;  // gun list columns
extern const TextArray<2> StorageKindNames;  // storage kinds (bank, safe box)
extern const TextArray<2> PrizeColumnLabels;  // prize list columns
extern const TextArray<4> MonsterKindNames;  // monster kinds
extern const TextArray<4> TitleThresholds;  // title thresholds (numbers as texts)
extern const TextArray<160> NameCharacters;  // single characters for generated names
extern const TextArray<3> ShopColumnLabels;  // shop columns
extern const TextArray<3> SectAllianceNames;  // sect alliance names
extern const TextArray<11> OfficialRankNames;  // official rank names
extern const TextArray<3> FameLabels;  // fame labels
extern const TextArray<11> LifeSkillNamesShort;  // life-skill names (status window)
extern const TextArray<28> ConditionNames;  // condition names (drunk, internal injury ...)
extern const TextArray<2> MazeToolNamesA;  // maze tool names
extern const TextArray<2> MazeToolNamesB;  // maze tool names
extern const TextArray<17> WeaponFamilyNames;  // weapon family names
extern const TextArray<4> ChatChannelNamesShort;  // chat channel names (short list)
extern const TextArray<8> ChatChannelNames;  // chat channel names
extern const TextArray<14> HelpTopicNames;  // help topics
extern const TextArray<13> ChatChannelNamesMenu;  // chat channel names (menu)
extern const TextArray<31> ActionCommandNames;  // action command names
extern const TextArray<31> ActionButtonKeys;  // action button picture keys
extern const TextArray<26> EmoteNames;  // emote names
extern const TextArray<29> OrganisationCommandNames;  // organisation command names
extern const TextArray<12> ChatSwitchOnLabels;  // chat switch on labels
extern const TextArray<12> ChatSwitchOffLabels;  // chat switch off labels
extern const TextArray<32> SettingOnLabels;  // setting on labels
extern const TextArray<32> SettingOffLabels;  // setting off labels
extern const TextArray<10> PowerShareLabels;  // inner-power share labels (one tenth ... )
extern const TextArray<16> VirtueNames;  // virtue names
extern const TextArray<5> TopUpMenu;  // top-up menu lines
extern const TextArray<4> TopUpNoticeLines;  // top-up notice lines
extern const TextArray<5> PlaceLabels;  // first to fifth place labels
extern const TextArray<2> InlayKindNames;  // inlay kinds
extern const TextArray<2> ContestBattleNotes;  // no fights during the contest
extern const TextArray<12> PracticeCommandNames;  // practice command names
extern const TextArray<12> GameButtonKeys;  // game button picture keys
extern const TextArray<25> SocialCommandNames;  // social command names
extern const TextArray<25> ActionButtonKeysB;  // action button picture keys

// Inventory and item use
extern const TextArray<26> BasicArtNames;  // basic martial-art names (basic sabre, spear, sword ...)
extern const TextArray<4> FoodEffectNotes;  // food and water effect notes
extern const TextArray<2> ManualKindNames;  // manual kinds (secret manual, treasure book)
extern const TextArray<4> ReagentMenu;  // reagent menu
extern const TextArray<4> SeriesPillActiveNotes;  // series pill active notes
extern const TextArray<17> PillActiveNotes;  // pill active notes
extern const TextArray<17> PillStartNotes;  // pill start notes
extern const TextArray<9> EquipSlotNames;  // equipment slot names
extern const TextArray<6> WeaponNames;  // named weapons
extern const TextArray<7> AilmentNames;  // ailment names
extern const TextArray<19> ItemMartialArtNames;  // martial arts granted by items
extern const TextArray<8> PoisonItemNames;  // poison item names
extern const TextArray<7> CharacterStatLabels;  // character stat labels
extern const TextArray<2> EffectStateLabels;  // effect on or off
extern const TextArray<3> AncientWeaponNotes;  // ancient weapon notes
extern const TextArray<2> LevelEffectLabels;  // level and effect labels
extern const TextArray<10> PercentLabels;  // percent labels

// Feature message handlers
extern const TextArray<4> HouseDoorNotes;  // notes on opening and closing house doors by floor
extern const TextArray<2> HouseRentResultNotes;  // rent agreed or refused
extern const TextArray<4> HouseRentRefusalNotes;  // why a house cannot be rented out
extern const TextArray<2> HouseBuyFailureNotes;  // purchase failures (money, space)
extern const TextArray<4> PlotTaxNotes;  // plot tax results
extern const TextArray<2> MoneyDestinationSuffixes;  // where paid-out money goes (you, the bank)
extern const TextArray<2> PlotSaleResultNotes;  // plot sale agreed or refused
extern const TextArray<2> ChessBoardPriceNotes;  // setting the chess-board price
extern const TextArray<2> BedPriceNotes;  // setting the bed price
extern const TextArray<7> PetBusyNotes;  // pet is busy trading
extern const TextArray<2> PetCourierNotes;  // pet courier delivered or found you
extern const TextArray<5> MasterReplyNotes;  // answers to a master request
extern const TextArray<5> ApprenticeReplyNotes;  // answers to an apprentice request
extern const TextArray<2> RepairAgreeNotes;  // repair request agreed
extern const TextArray<2> RepairCancelNotes;  // repair request cancelled or refused
extern const TextArray<2> RestoreResultNotes;  // restore succeeded or failed
extern const TextArray<4> SeriesPillStartNotes;  // series pill start notes
extern const TextArray<4> SeriesPillEndNotes;  // series pill end notes
extern const TextArray<5> CardSaleNotes;  // prepaid-card sale results
extern const TextArray<2> CardCancelNotes;  // prepaid-card sale cancel results
extern const TextArray<2> CardBuyNotes;  // prepaid-card purchase results
extern const TextArray<8> TrapEffectNames;  // trap and frenzy effect names
extern const TextArray<110> ChildActionLines;  // child action lines
extern const TextArray<2> OfflinePracticeNotes;  // offline practice setting results
extern const TextArray<2> ConversionNotes;  // conversion results
extern const TextArray<2> CoreGainNotes;  // inner core gain notes
extern const TextArray<2> BankLockNotes;  // bank locked or unlocked
extern const TextArray<2> ConfessionPromptParts;  // confession prompt parts
extern const TextArray<19> TrapNames;  // trap names

// =====

// List pop-ups and purpose dialogs
extern const TextArray<22> CraftToolNames;  // crafting tool names
extern const TextArray<2> StorageRightsMenu;  // storage rights menu
extern const TextArray<4> ItemClassNames;  // item classes (weapon, armour, other)
extern const TextArray<5> SectRuleNames;  // sect rule names
extern const TextArray<20> RankingNames;  // ranking names (ten villains, ten heroes, ten richest ...)
extern const TextArray<16> SectNamesSpaced;  // sect names, spaced
extern const TextArray<2> KillNoticeNames;  // kill notices
extern const TextArray<2> PlayTimeQueries;  // play-time queries
extern const TextArray<3> ConfessionNotes;  // confession board notes
extern const TextArray<4> ConfessionResultNotes;  // confession results
extern const TextArray<2> ConfessionBoardTitles;  // confession board titles
extern const TextArray<3> ConfessionColumnLabels;  // confession columns
extern const TextArray<5> ConfessionFieldLabels;  // confession field labels
extern const TextArray<3> ConfessionCheerParts;  // cheer prompt parts
extern const TextArray<7> AttributePointHelp;  // attribute point effects

// Martial arts
extern const TextArray<26> BasicArtLevelNotes;  // basic-art level may not exceed one's own
extern const TextArray<10> SkillFamilyShortNames;  // one-character skill families (poison, medicine, sabre ...)
extern const TextArray<12> ClassicScriptureNames;  // scripture names
extern const TextArray<120> MartialFramePictureKeys;  // martial-art animation picture keys
extern const TextArray<15> BasicArtNamesShort;  // basic martial-art names
extern const TextArray<120> MoveNames;  // martial move names
extern const TextArray<138> MoveFullNames;  // full martial move names
extern const TextArray<21> SupremeArtNames;  // supreme martial arts

// Battle rules, grid and AI
extern const TextArray<35> BattleCommandNames;  // battle command names with hotkeys
extern const TextArray<3> SiegeCommandNames;  // siege commands
extern const TextArray<9> AutoBattleNotesA;  // auto-battle refusals
extern const TextArray<25> AutoBattleNotesB;  // auto-battle refusals

// Battle screen and battle link
extern const TextArray<12> BattlePillNames;  // battle pill names
extern const TextArray<4> BombNames;  // bomb names
extern const TextArray<14> InnerPowerEffectNames;  // inner-power effect names
extern const TextArray<3> InjuryNames;  // injury grades
extern const TextArray<11> MartialArtNamesA;  // martial-art names (battle screen)
extern const TextArray<74> AttributeNames;  // attribute names
extern const TextArray<7> BuffNames;  // battle buff names

// War mode
extern const TextArray<6> WarUnitStatLabels;  // war unit stat labels
extern const TextArray<52> WarHeroNames;  // war hero names
extern const TextArray<8> WarHotkeyLetters;  // war hotkey letters
extern const TextArray<18> WarHeroPictureKeys;  // war hero picture keys
extern const TextArray<4> WarCommandHelp;  // war command help lines
extern const TextArray<4> WarCommandNames;  // war command names
extern const TextArray<12> WarMapPictureKeys;  // war map picture keys
extern const TextArray<48> WarSkillDescriptionsA;  // war skill descriptions
extern const TextArray<12> WarSkillDescriptionsB;  // war skill descriptions
extern const TextArray<100> WarSkillDescriptionsC;  // war skill descriptions
extern const TextArray<44> WarSkillDescriptionsD;  // war skill descriptions

// Player economy
extern const TextArray<4> StallMenu;  // stall menu
extern const TextArray<5> StallCallLabels;  // stall call-out line labels

// Life skills, crafting and services
extern const TextArray<11> LifeSkillNames;  // life-skill names (woodcutting, craftsman, weaving ...)
extern const TextArray<6> BankMenu;  // bank menu (deposit money, withdraw, store items ...)
extern const TextArray<5> GunInfoLabels;  // gun info labels
extern const TextArray<30> SunStoneNames;  // sun-series stone names
extern const TextArray<30> MoonStoneNames;  // moon-series stone names
extern const TextArray<30> StarStoneNames;  // star-series stone names
extern const TextArray<30> SunWoodNames;  // sun-series wood names
extern const TextArray<30> MoonWoodNames;  // moon-series wood names
extern const TextArray<30> StarWoodNames;  // star-series wood names
extern const TextArray<30> FishNames;  // fish names
extern const TextArray<11> AdvancedLifeSkillNames;  // advanced life-skill names
extern const TextArray<2> JewelleryKindNames;  // jewellery kinds (ring, necklace)
extern const TextArray<8> SeriesAttackNames;  // series attack and defence names (sun, moon, star)
extern const TextArray<30> SunSeedNames;  // sun-series seed names
extern const TextArray<30> MoonSeedNames;  // moon-series seed names
extern const TextArray<30> StarSeedNames;  // star-series seed names
extern const TextArray<6> VirtualTreasureLevels;  // virtual treasure levels
extern const TextArray<3> AlchemyHelpLines;  // alchemy help lines
extern const TextArray<17> PillEndNotes;  // pill end notes
extern const TextArray<7> StorageMenu;  // storage menu
extern const TextArray<3> EscortMenu;  // escort menu
extern const TextArray<3> PracticeCraftNamesA;  // practice names, advanced craftsman
extern const TextArray<3> PracticeCraftNamesB;  // practice names, advanced weaving
extern const TextArray<3> PracticeCraftNamesC;  // practice names, advanced tailoring
extern const TextArray<3> PracticeCraftNamesD;  // practice names, advanced smithing
extern const TextArray<3> PracticeCraftNamesE;  // practice names, advanced sword casting
extern const TextArray<11> ThirdLevelSkillNames;  // third-level life-skill names
extern const TextArray<12> RepairCrystalNames;  // repair crystal names

// Housing and headquarters
extern const TextArray<11> HqBuildingNames;  // headquarters building kinds (walls, towers)
extern const TextArray<9> HqPartNames;  // headquarters wall and tower parts
extern const TextArray<34> HqDecorationNames;  // headquarters decorations (paintings ...)
extern const TextArray<2> HousePriceLabels;  // house price labels (total price, down payment)
extern const TextArray<3> HouseGrantMenu;  // house rights menu: grant
extern const TextArray<4> HouseRevokeMenu;  // house rights menu: revoke
extern const TextArray<2> HouseConfirmPrompts;  // confirm renting or buying a plot
extern const TextArray<13> HouseSignMenu;  // sign-board kinds of a house
extern const TextArray<6> HouseRightsMenu;  // house rights menu (grant, revoke, to organisation)
extern const TextArray<2> HouseTradeCancelPrompts;  // cancel a purchase or sale offer
extern const TextArray<2> HouseGrantStateNotes;  // whether rights are granted to the organisation
extern const TextArray<4> PlotMenu;  // empty-plot menu (sell, build, pay tax)
extern const TextArray<30> FurnitureActionMenu;  // furniture action lines (drink, acupoint, dodge ...)
extern const TextArray<22> FurnitureNames;  // furniture names
extern const TextArray<8> FortressShortNames;  // fortress names (short)
extern const TextArray<2> HqLayoutLabels;  // headquarters layout save and load labels

// Pets, social windows and tournaments
extern const TextArray<20> HouseStyleDescriptions;  // descriptions of the 20 house styles
extern const TextArray<6> PetTradeActionNames;  // pet trading actions (sell, buy, store)
extern const TextArray<6> PetNoSkillNotes;  // pet lacks the trading skill
extern const TextArray<6> PetTradeSkillNames;  // pet trading skill names
extern const TextArray<6> NpcNamesGroup1;  // NPC names, group 1
extern const TextArray<12> NpcNamesGroup2;  // NPC names, group 2
extern const TextArray<13> NpcNamesGroup3;  // NPC names, group 3
extern const TextArray<13> NpcNamesGroup4;  // NPC names, group 4
extern const TextArray<9> NpcNamesGroup5;  // NPC names, group 5 (townsfolk)
extern const TextArray<7> MaleHeroNames;  // male lead names
extern const TextArray<6> FemaleHeroNames;  // female lead names
extern const TextArray<2> TeamQueryMenu;  // team contest queries
extern const TextArray<4> PetCarryNotes;  // pet cannot carry
extern const TextArray<6> PetErrandNames;  // pet errands
extern const TextArray<18> PetErrandNotes;  // pet errand progress
extern const TextArray<4> ContestScheduleQueries;  // contest schedule queries
extern const TextArray<1> ContestHistoryQuery;  // contest history query
extern const TextArray<2> HorseMenu;  // horse menu (rename, release)
extern const TextArray<53> LoveLines;  // love message lines
extern const TextArray<8> MercenaryStyleNames;  // mercenary styles
extern const TextArray<8> MercenaryStyleHelp;  // mercenary style explanations
extern const TextArray<10> MercenaryBackgrounds;  // mercenary backgrounds
extern const TextArray<26> GiftCardKinds;  // gift card kinds
extern const TextArray<102> WishLines;  // wish lines (lanterns, cards)

// =====

// Sea and ships
extern const TextArray<6> FortressPartNames;  // fortress parts (sign, sluice gate, turret)
extern const TextArray<8> ShipCommandNames;  // ship commands
extern const TextArray<8> ShipKindNames;  // ship kinds
extern const TextArray<8> ShipCargoNames;  // ship cargo kinds
extern const TextArray<5> FortressBuildNames;  // fortress buildings

// Transport, marriage and guild-headquarters windows
extern const TextArray<11> RoadEventLines;  // road event opening lines
extern const TextArray<44> RoadEventChoices;  // road event choices
extern const TextArray<44> RoadEventOutcomes;  // road event outcomes
extern const TextArray<5> StoryLinesA;  // scripted dialogue, scene A
extern const TextArray<7> StoryLinesB;  // scripted dialogue, scene B
extern const TextArray<10> StoryLinesC;  // scripted dialogue, scene C
extern const TextArray<9> StoryLinesD;  // scripted dialogue, scene D
extern const TextArray<7> StoryLinesE;  // scripted dialogue, scene E
extern const TextArray<9> StoryLinesF;  // scripted dialogue, scene F
extern const TextArray<11> StoryLinesG;  // scripted dialogue, scene G
extern const TextArray<8> StoryLinesH;  // scripted dialogue, scene H
extern const TextArray<4> StoryLinesI;  // scripted dialogue, scene I
extern const TextArray<3> StoryLinesJ;  // scripted dialogue, scene J
extern const TextArray<3> StoryLinesK;  // scripted dialogue, scene K
extern const TextArray<4> StoryLinesL;  // scripted dialogue, scene L
extern const TextArray<11> StoryLinesM;  // scripted dialogue, scene M
extern const TextArray<2> StoryLinesN;  // scripted dialogue, scene N
extern const TextArray<4> StoryLinesO;  // scripted dialogue, scene O
extern const TextArray<4> StoryLinesP;  // scripted dialogue, scene P
extern const TextArray<5> StoryLinesQ;  // scripted dialogue, scene Q
extern const TextArray<6> StoryLinesR;  // scripted dialogue, scene R
extern const TextArray<3> StoryLinesS;  // scripted dialogue, scene S
extern const TextArray<4> StoryLinesT;  // scripted dialogue, scene T
extern const TextArray<12> EarthlyBranches;  // the twelve earthly branches
extern const TextArray<19> StationNames;  // transport station names
extern const TextArray<10> StationNamesSpaced;  // station names, spaced
extern const TextArray<10> StationNamesSpacedB;  // station names, spaced, second line
extern const TextArray<12> StationNamesWest;  // western station names
extern const TextArray<12> StationNamesWestB;  // western station names, second line
extern const TextArray<3> PortNamesA;  // port names
extern const TextArray<3> PortNamesB;  // port names
extern const TextArray<2> TicketKinds;  // ticket kinds
extern const TextArray<6> RouteNames;  // transport route names
extern const TextArray<8> FortressCityNames;  // fortress city names
extern const TextArray<5> TimeSlotLabels;  // time slots
extern const TextArray<8> ChatChannelOnLabels;  // chat channel on labels
extern const TextArray<8> ChatChannelOffLabels;  // chat channel off labels
extern const TextArray<2> RouteShortNames;  // route short names
extern const TextArray<4> StoryLinesU;  // scripted dialogue, scene U
extern const TextArray<7> StoryLinesV;  // scripted dialogue, scene V

// Event, sect and family windows
extern const TextArray<12> ChildMenu;  // child menu
extern const TextArray<13> SectFoundingMenu;  // sect founding menu
extern const TextArray<4> SectAdminMenu;  // sect administration menu
extern const TextArray<11> SectStatusMenu;  // sect status menu
extern const TextArray<8> ChatChannelNamesSect;  // chat channel names (sect window)
extern const TextArray<75> ArenaPlaceNames;  // all place names in one list; the teleport destinations
extern const TextArray<6> PlaceKindNames;  // place kinds (town, sect, headquarters)
extern const TextArray<22> CityNames;  // city names
extern const TextArray<21> SectPlaceNames;  // sect places
extern const TextArray<9> CaveNames;  // cave names
extern const TextArray<15> EventPlaceNames;  // event place names
extern const TextArray<4> TableStakeLabelsHigh;  // table game stakes (high)
extern const TextArray<4> TableStakeLabelsLow;  // table game stakes (low)
extern const TextArray<4> CardStakeLabelsHigh;  // card stakes (high)
extern const TextArray<4> CardStakeLabelsLow;  // card stakes (low)

// Server events and contests
extern const TextArray<6> FighterStyleNames;  // fighter styles (attack, defence, hidden weapons)
extern const TextArray<2> QuizQueryMenu;  // quiz query menu
extern const TextArray<22> PunctuationMarks;  // punctuation marks used to cut texts
extern const TextArray<2> ClanBattleMenu;  // clan battle menu
extern const TextArray<3> CampNames;  // camp names
extern const TextArray<3> HeroBoardQueries;  // hero board queries
extern const TextArray<3> HeroBoardPrizeQueries;  // hero board prize queries
extern const TextArray<2> TaskContinueMenu;  // continue or end a task
extern const TextArray<4> TaskTimeoutLines;  // task time-out explanation
extern const TextArray<3> MapSizeLabels;  // map sizes
extern const TextArray<3> RankingBoardTitles;  // ranking board titles
extern const TextArray<5> RankingQueryMenu;  // ranking queries
extern const TextArray<11> SpecialSkillShortNames;  // special skill one-character names
extern const TextArray<6> AttributeSetNotes;  // attribute setting results
extern const TextArray<3> SiegeEntryMenuFull;  // siege entry choices, all three
extern const TextArray<2> SiegeEntryMenuRam;  // siege entry choices with ram
extern const TextArray<2> SiegeEntryMenuBallista;  // siege entry choices with ballista
extern const TextArray<13> ValleyNames;  // valley and mountain names
extern const TextArray<2> ExchangeConfirmMenu;  // exchange confirm menu
extern const TextArray<4> LotteryResultNotes;  // lottery result notes
extern const TextArray<4> TeamMenu;  // team menu
extern const TextArray<2> DeleteCharacterMenu;  // character deletion menu

// Character growth, service windows and game-master tools
extern const TextArray<10> LevelCountLabels;  // level counts (10, 20, 30 levels ...)
extern const TextArray<2> GmJumpMenu;  // game-master jump and watch menu
extern const TextArray<2> CareerPathMenu;  // career path menu
extern const TextArray<5> HolyBeastMenu;  // holy beast service menu
extern const TextArray<3> SeriesUpgradeMenu;  // series upgrade menu
extern const TextArray<8> HolyBeastNames;  // holy beast names
extern const TextArray<3> SeriesShortNames;  // series short names (sun, moon, star)
extern const TextArray<10> ChineseNumerals;  // Chinese numerals one to ten
extern const TextArray<3> LightBoxNames;  // light box names
extern const TextArray<6> QualityNames;  // quality grades
extern const TextArray<4> RefineColumnLabels;  // refine list columns
extern const TextArray<5> ResistanceNames;  // resistance names
extern const TextArray<6> ExperienceGradeLabels;  // combat experience grades
extern const TextArray<3> RepairPackNames;  // repair pack names
extern const TextArray<6> WeaponCraftMenu;  // weapon crafting menu by weapon class
extern const TextArray<17> SpecialSkillShortNamesFull;  // special skill one-character names, full list
extern const TextArray<11> SpecialSkillBattleNames;  // special skills valid in battle
extern const TextArray<13> FieldAreaNames;  // field area names
extern const TextArray<5> CardSaleColumns;  // prepaid-card sale columns
extern const TextArray<4> CardSaleMenu;  // prepaid-card sale menu
extern const TextArray<2> CardFieldLabels;  // prepaid-card number and password labels
extern const TextArray<6> PetServiceMenu;  // pet service menu
extern const TextArray<4> IslandNames;  // island names
extern const TextArray<3> StorageBoxNames;  // storage box sizes
extern const TextArray<6> GuardianSpiritNames;  // guardian spirit names
extern const TextArray<6> GuardianEffectNames;  // guardian spirit effects
extern const TextArray<42> GreetingLines;  // greeting card lines
extern const TextArray<22> LotteryCharacters;  // lottery characters
extern const TextArray<19> ExchangeItemNames;  // exchange item names
extern const TextArray<19> LotteryRuleLines;  // lottery rules
extern const TextArray<6> GoldenToolNames;  // golden tools
extern const TextArray<7> MusicClassNames;  // background music classes
extern const TextArray<7> MusicTrackKeys;  // background music entry names
extern const TextArray<7> SecretMoveNames;  // secret move names
extern const TextArray<23> MaxStatLabels;  // maximum stat labels
extern const TextArray<12> CardPictureKeys;  // card picture keys
extern const TextArray<7> ItemCategoryNames;  // item categories
extern const TextArray<5> RequirementFormats;  // requirement formats
extern const TextArray<3> ExchangeResultNotes;  // exchange results

// Item mall, shark racing and table games
extern const TextArray<10> ChineseNumeralsShort;  // Chinese numerals
extern const TextArray<109> StatLabels;  // stat labels
extern const TextArray<4> InlayMenu;  // inlay menu
extern const TextArray<7> ChessMahjongScoreNames;  // chess-mahjong scoring patterns
extern const TextArray<8> ColdLines;  // cold weather lines
extern const TextArray<2> CurrencyNames;  // game currency names
extern const TextArray<2> RemainLabels;  // remaining label parts
extern const TextArray<7> PokerHandNames;  // poker hand kinds
extern const TextArray<5> CardSuitNames;  // card suits
extern const TextArray<7> SharkStatLabels;  // shark stat labels
extern const TextArray<2> GameResultNames;  // win or lose
extern const TextArray<2> ScoreLabels;  // score label parts
extern const TextArray<4> TableColumnLabels;  // table list columns
extern const TextArray<3> ChipTypeMenu;  // chip type choice
extern const TextArray<2> WinLossShort;  // win, loss
extern const TextArray<2> TableOrdinalParts;  // table number label parts
extern const TextArray<3> SharkPillMenu;  // shark pill menu
extern const TextArray<2> RankLabelParts;  // rank label parts
extern const TextArray<6> SharkStateNotes;  // shark state notes
extern const TextArray<2> RaceStatusLabels;  // race status labels
extern const TextArray<2> SharkBiteParts;  // shark bite message parts
extern const TextArray<4> OfflinePracticeLabels;  // offline practice labels
extern const TextArray<4> CoreLabels;  // inner core labels
extern const TextArray<6> FiveElementNames;  // five elements
extern const TextArray<4> CoreEffectParts;  // inner core effect parts
extern const TextArray<6> CoreTrainingLabels;  // inner core training labels
extern const TextArray<4> CoreTrainingNotes;  // inner core training notes
extern const TextArray<2> CoreTrainingPrompts;  // inner core training prompts
extern const TextArray<5> DurationUnits;  // day, hour, minute
extern const TextArray<5> BonusLabels;  // bonus labels
extern const TextArray<3> EnhanceStateNotes;  // enhance state notes
extern const TextArray<4> EnhanceResultNotes;  // enhance results
extern const TextArray<2> PrizeNoteParts;  // prize note parts
extern const TextArray<12> ZodiacTreasureNames;  // zodiac treasure names
extern const TextArray<2> LanternGuessParts;  // lantern guessing message parts
extern const TextArray<8> MetalGradeNames;  // metal grades (gold, platinum, jade ...)

// Board and dice games
extern const TextArray<2> DrawOfferNotes;  // draw offered or refused (board games)
extern const TextArray<8> BoardGameEndNotes;  // board-game endings (illegal move, resign, leave)
extern const TextArray<39> MahjongScoreNames;  // mahjong scoring patterns

// Arcade games and lotteries
extern const TextArray<4> PrizeRankNames;  // prize ranks
extern const TextArray<6> AcupointNames;  // acupoint names
extern const TextArray<6> LotteryExchangeMenu;  // lottery exchange choices

}  // namespace qc
