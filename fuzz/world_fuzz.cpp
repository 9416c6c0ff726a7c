// Fuzz target: the world model's readers of outside input. The first byte picks the
// reader: the 90-byte appearance record, the 48-byte short record, the enter record, a
// name to sanitise, a reachability search over a ground whose blocked cells, scene mode
// and positions come from the input, or one of the server's sect, gang, party-and-title,
// gesture and emblem messages (67, 68, 47, 19, 135) or the equipment shown and taken off
// (23, 24, for the own character, whose bags hold a few items) with the rest as its
// payload. No crash, no hang, no write past the fronts.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "core/game_set.h"
#include "net/msg_registry.h"
#include "world/party_handlers.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"
#include "world/world_utils.h"
#include "world/world_view_handlers.h"

namespace {

struct BitScene final : qc::SceneService {
    const uint8_t* bits = nullptr;
    size_t size = 0;
    int32_t mode = 0;
    void Run() override {}
    void Draw(qc::platform::Surface&) override {}
    int32_t SceneMode() override { return mode; }
    bool IsCellBlocked(int32_t col, int32_t row) override {
        if (size == 0) return false;
        const uint64_t at = static_cast<uint64_t>(static_cast<uint32_t>(col) * 131u + static_cast<uint32_t>(row));
        return (bits[(at / 8) % size] >> (at % 8)) & 1;
    }
};

uint16_t U16(const uint8_t* d, size_t at) { return static_cast<uint16_t>(d[at] | d[at + 1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::ClientContext context;
    qc::ScopedContext scope(context);
    BitScene scene;
    context.scene.Set(&scene);
    qc::Tqo_PlayerManager players;
    qc::Tqo_ManManager men;
    qc::Tqo_MapCtrl camera;
    qc::PlayerManager() = &players;
    qc::ManManager() = &men;
    qc::MapCtrl() = &camera;
    qc::Tqo_FactionManager sects;
    qc::Tqo_OrgManager gangs;
    qc::FactionManager() = &sects;
    qc::OrgManager() = &gangs;
    qc::Tqo_GameSet settings;
    settings.SetDefaults();
    settings.Options[66] = 1;  // gestures shown
    qc::GameSet() = &settings;
    qc::Tqo_Role role;
    role.SetCharacterId(5);
    for (int i = 0; i < 12; ++i) role.AppendItem(static_cast<uint16_t>(11001 + i % 4), static_cast<int16_t>(i % 3), 90);
    qc::ByteString text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        qc::Tqo_Man& man = *men.GetMan(men.AddMan(5));
        switch (data[0] % 6) {
            case 5: {
                static constexpr uint8_t kCodes[] = {67, 68, 47, 19, 135, 23, 24};
                if (text.empty()) break;
                const uint8_t code = kCodes[static_cast<uint8_t>(text[0]) % sizeof kCodes];
                // The equipment records act on the own character; the others run without one.
                if (code == 23 || code == 24) qc::OwnRole() = &role;
                men.OwnAvatarId = 5;
                (void)men.AddMan(6);
                qc::RegisterPartyHandlers(context.Messages());
                qc::RegisterWorldViewHandlers(context.Messages());
                context.Messages().Dispatch(context, code, text.substr(1));
                break;
            }
            case 0: man.ApplyAppearance(text); break;
            case 1: man.ApplyShortAppearance(text); break;
            case 2: man.ApplyEnterInfo(text); break;
            case 3: (void)qc::SanitizeName(text); break;
            default: {
                if (size < 10) break;
                men.OwnAvatarId = 5;
                qc::Tqo_Man& target = *men.GetMan(men.AddMan(6));
                scene.mode = data[1] % 3;
                man.X = U16(data, 2);
                man.Y = U16(data, 4);
                target.X = U16(data, 6);
                target.Y = U16(data, 8);
                scene.bits = data + 10;
                scene.size = size - 10;
                (void)men.CanReach(6);
                (void)men.CanReachMan(target);
                break;
            }
        }
    } catch (const qc::GameError&) {
        // A record cut short is refused.
    }
    qc::OwnRole() = nullptr;
    qc::PlayerManager() = nullptr;
    qc::ManManager() = nullptr;
    qc::MapCtrl() = nullptr;
    qc::FactionManager() = nullptr;
    qc::OrgManager() = nullptr;
    qc::GameSet() = nullptr;
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string(1, '\0') + std::string(90, '\x02'));
    seeds.push_back(std::string(1, '\x01') + std::string(48, '\x03'));
    seeds.push_back(std::string(1, '\x02') + std::string(50, '\x04'));
    seeds.push_back(std::string(1, '\x03') + "\xa1\x40 name \x80");
    seeds.push_back(std::string("\x04\x00\x20\x03\x20\x03\x00\x05\x20\x03", 10) + std::string(200, '\x11'));
    seeds.push_back(std::string("\x04\x01\x20\x03\x20\x03\x50\x03\x90\x03", 10) + std::string(64, '\0'));
    // 67: one sect record; 68: one gang record; 47/5: a ranked list; 19: a gesture; 135.
    seeds.push_back(std::string("\x05\x00\x01\x00", 4) + std::string(47, '\x01'));
    seeds.push_back(std::string("\x05\x01\x0c\x00", 4) + std::string(60, '\0') + "\x03Old");
    seeds.push_back(std::string("\x05\x02\x00\x00\x00\x05\x01\x21\x02\x06\x00\x00\x00\x05\x00\x00\x00", 18));
    seeds.push_back(std::string("\x05\x03\x06\x00\x00\x00\x05\x00\x00\x00\x02", 11));
    seeds.push_back(std::string("\x05\x04\x06\x00\x00\x00\x03", 7));
    // 23: the own character wears 11001 in slot 6, then a refused one (slot 255); 24: marks
    // 6, 10 and 25.
    seeds.push_back(std::string("\x05\x05\x05\x00\x00\x00\x06\xf9\x2a\x00\x00\x03\xff\xfa\x2a\x01\x00\x00", 18));
    seeds.push_back(std::string("\x05\x06\x05\x00\x00\x00\x06\x0a\x19", 9));
}
