// A scene that can take the game stage's clear of the back surface over: it pays the
// clear itself before it draws anything, in full or only on the rows its first drawer
// leaves bare. The main window owes the clear only to a scene service that offers this;
// any other scene gets the full clear first, as before.
#pragma once

namespace qc::platform {
class Surface;
}

namespace qc {

class OwedClearScene {
public:
    virtual ~OwedClearScene() = default;
    // Draws the scene on `target` as SceneService::Draw does. While `clearOwed` is true
    // nothing has been drawn on `target` this frame; it is set false once the clear is
    // paid (wholly or where needed). It stays true only when nothing was drawn at all.
    virtual void DrawOverOwedClear(platform::Surface& target, bool& clearOwed) = 0;
};

}  // namespace qc
