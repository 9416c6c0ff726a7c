// The server moves the own character to a map (EnterMap), moves another character
// (CharacterRelocated), reports the map ready (MapReady), sets the game clock and steps a
// party follower. The steps that reach other subsystems go through MapChangeWork, so that
// their order is one place and a test can record it.
#pragma once

#include <cstdint>

#include "core/stage_session.h"
#include "base/payload_reader.h"

namespace qc {

class MessageRegistry;

// The work a map change asks of the subsystems around the scene. The default form does it
// with the world model, the scene controller and the client context's services; a part
// whose owner is not built yet logs that once.
class MapChangeWork {
public:
    virtual ~MapChangeWork() = default;
    // ---- what the steps read ----
    virtual int32_t CurrentMapId();
    virtual int32_t SceneMode();
    virtual int32_t OwnId();
    // ---- EnterMap's steps, in their order ----
    virtual void ClearAdvancedSkillWork();                       // 1
    virtual void RememberMountIfRiding();                        // 2
    virtual void SetControlBarTimer(bool start);                 // 3
    virtual void ClearOwnWarFlag();                              // 3, 4
    virtual void ShowWarScreen();                                // 4: war map
    virtual void HideWarMapWindows();                            // 4: the five of 17011-17090
    virtual void StopOwnActivities();                            // 4: 17011-17090 too
    virtual void LeaveWarScreen();                               // 4: other maps
    virtual void CloseSharkRaceMenu();                           // 5
    virtual void LeaveBattle();                                  // 6, and code 113
    virtual void FreeMapObjects();                               // 7
    virtual void ClearTeamsAndMapLists();                        // 8
    virtual void ResetForSceneChange();                          // 9
    virtual void RebuildOwnAvatar(int32_t x, int32_t y, uint8_t direction, uint16_t map);  // 10
    virtual void PlaceOwnChild(int32_t x, int32_t y, uint8_t direction);                   // 11
    virtual void ShowOwnAura();                                  // 12
    virtual void EnterScene(uint16_t map);                       // 13
    virtual void UpdateShips(bool seaMap);                       // 14
    virtual void RefreshOwnChildren();                           // 15
    virtual void SetTransformedLook();                           // 16
    virtual void CloseKingBox();                                 // 17
    virtual void LeaveStallMap();                                // 18
    // ---- CharacterRelocated ----
    // Places a character in view; false when it is not in view.
    virtual bool PlaceCharacter(int32_t id, int32_t x, int32_t y, uint8_t direction, uint16_t map);
    // ---- MapReady ----
    virtual bool MapLoading();
    virtual void FinishMapLoading();  // clears the loading state, cursor 11 becomes 0
    virtual void RebuildTeams();
    virtual void ApplyOwnMapRules();  // the own state byte and the map rules (the walk distance is capped before)
    virtual bool OwnIsTeamFollower();
    virtual void ReportOwnPosition();  // SceneLoadedNotice 3 and ScenePositionReport
    // Resumes the activity of the re-login's resume record (its kind is not 0).
    virtual void ResumeActivity(const StageSession::ResumeRecord& resume);
    // ---- FollowLeaderStep ----
    virtual void FollowLeader(int32_t sceneMode, int32_t x, int32_t y);
};

// The work the registered handlers use; tests install their own (null restores the
// default).
MapChangeWork& MapWork();
void SetMapWork(MapChangeWork* work);

// The own avatar's horse, kept in the character table's carry record so that it comes
// along to the next map (its kind, name, the two stamina values, the own character's mount
// byte and whether it is ridden). Nothing without a horse.
void CarryOwnHorse();

bool IsWarMap(int32_t map);
bool IsSeaMap(int32_t map);

void EnterMap(MapChangeWork& work, uint16_t map, uint16_t x, uint16_t y, uint8_t direction);
void HandleEnterMap(PayloadReader& r);               // 8
void HandleCharacterRelocated(PayloadReader& r);     // 113
void HandleMapReady(PayloadReader& r);               // 49
// The handling of the server's map-ready report; the scene's per-frame run also calls it
// when a load has waited too long for that report.
void OnMapReady();
void HandleGameClock(PayloadReader& r);              // 51
void HandleFollowLeaderStep(PayloadReader& r);       // 28

void RegisterMapEntryHandlers(MessageRegistry& registry);

}  // namespace qc
