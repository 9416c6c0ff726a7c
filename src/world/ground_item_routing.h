// Ground items and remains as mouse targets: a press on one lying under the mouse takes
// it onto the cursor, and the release over the own avatar asks the server for it. The
// world pushes its input layer and sets the cursor's release.
#pragma once

namespace qc {

class Tqo_Element;
class Tqo_MapCtrl;
namespace platform {
class Surface;
}

// Pushes the world-objects input layer: the world-item test and the object press.
void InstallGroundItemRouting();

// What the own avatar's figure makes the hovered object while the mouse lies on it: the
// target that ground items and remains are dropped on.
Tqo_Element& OwnAvatarHitTarget();

// The name of the ground item or remains under the mouse, over the map.
void DrawHoveredGroundName(const Tqo_MapCtrl& camera, platform::Surface& target);

// The press on a hovered object: true when it was a ground item or remains of the
// tables (taken onto the cursor, asked for, or refused while stunned).
bool PressGroundObject(Tqo_Element* hovered);
// The press on the own avatar (its hit target): on the map, while it rides its horse
// (a riding figure), it asks the server to dismount; true then. Any other press on it is
// none of its own (false: the press walks).
bool PressOwnAvatar(Tqo_Element* hovered);
// The release while the cursor carries a ground item or remains: it goes back to the
// ground and, over the own avatar, is asked for. False when the cursor carries neither.
bool ReleaseGroundObject();

}  // namespace qc
