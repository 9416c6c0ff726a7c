// The links through which lower subsystems reach operations that others build: until the
// owner installs its object, each default answers as the operation's absence does. The
// defaults that the running client replaces are test doubles and log nothing; those it
// keeps (no subsystem installs a form yet) log once that they are not built.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/not_built.h"
#include "engine/picture/ijl_jpg.h"
#include "engine/tables/timed_effect.h"
#include "kungfu/vy_kfhandle.h"
#include "kungfu/vy_kfmanager.h"
#include "scene/scene_firework_link.h"
#include "scene/scene_npc_services.h"
#include "support/log_lines.h"
#include "ui/menu_handler.h"
#include "windows/command_gates.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

TEST(LinksDefaultsTest, EachAnswersAsAbsentAndLogsOnce) {
    const struct {
        const char* line;
        std::function<bool()> absentAnswer;  // true when the answer is the absent one
        bool logs;                            // a default the running client keeps
    } cases[] = {
        {"main window: JPEG decode error message box",
         [] {
             JpegErrorLinks().ShowError("bad");
             return true;
         },
         false},
        {"martial arts: the light-body art's kind value", [] { return FlightArtKinds().ArtKind(1301) == -1; }, false},
        {"events: text firework (TMav_LetCharFire)",
         [] {
             MapFireworkLink fireworks;
             const bool made = fireworks.CreateTextFirework(1, 10, 10, "AB", 1, 1);
             fireworks.Update();
             fireworks.Clear();
             return !made;
         },
         false},
        {"sea: kind of the current ship",
         [] {
             const CommandProbes probes{};
             return probes.CurrentShipKind() == 0 && !probes.SelectShipChannel(2, false) &&
                    !probes.FamousFightWindowExists() && !probes.CasinoLobbyExists();
         },
         false},
        {"stage: online time the server reports", [] { return OnlineTimeLinks().OnlineTime() == 0; }, false},
        {"windows: question answer against the command panel's pending value",
         [] { return !PendingQuestionLinks().QuestionMatchesPendingCommand(); }, false},
        {"kungfu: picture keys of a self-created art",
         [] { return KfAnimationRegistry::Sources().PictureKeys(123, 1) == std::array<ByteString, 4>{}; }, false},
        {"kungfu: sound of a self-created art", [] { return KfAnimationRegistry::Sources().SoundNumber(123, 1) == 0; },
         false},
        {"kungfu: own character's level of an art", [] { return KfAnimationRegistry::Sources().OwnArtLevel(123) == 0; },
         false},
        {"stage: self-created arts of another character", [] { return OwnerArtsLinks().ArtsOf(7) == nullptr; }, false},
        {"list pop-up: TMav_Form.ShowListPopup (x)",
         [] {
             NpcListPopup popup;
             popup.choice = "x";
             NpcListPopupLinks().Show(popup);
             return true;
         },
         false},
    };
    for (const auto& c : cases) {
        ResetNotBuiltLog();
        test::LogLines log;
        EXPECT_TRUE(c.absentAnswer()) << c.line;
        EXPECT_TRUE(c.absentAnswer()) << c.line;
        EXPECT_EQ(log.Count(std::string("not built: ") + c.line), c.logs ? 1 : 0) << c.line;
        if (!c.logs) {
            EXPECT_EQ(log.Count("not built"), 0) << c.line;
        }
    }
}

}  // namespace
}  // namespace qc
