// The control bar as the per-role settings see it: its eight command slots, its chat
// selector with caption and its four layout bytes (gauge panel, shortcut rows, the first
// system button's slide, the second message window's state). Until the bar is built the
// settings keep these values themselves (the null form answers nullopt).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/bytestring.h"

namespace qc {

class ControlBarService {
public:
    virtual ~ControlBarService() = default;
    virtual void SetCommandSlot(int slot, int16_t command) = 0;
    virtual void SetChatSelector(uint8_t selector, const ByteString& caption) = 0;
    // The selector as the bar shows it; nullopt without a bar.
    virtual std::optional<uint8_t> ChatSelector() = 0;
    // The layout bytes as they are now; nullopt without a bar.
    virtual std::optional<std::array<uint8_t, 4>> Layout() = 0;
    // Applies layout bytes read from a saved file.
    virtual void ApplyLayout(const std::array<uint8_t, 4>& saved) = 0;

    // The timed event as the NPCs of the map read it: running, its region (1-4), kind (3
    // the golden pig, 4 the event maps), display mode, stage number and event map, the
    // event switches of the slots 1-8 and the counters of the place slots 1-24. Until the
    // bar reports them everything is off.
    struct NpcEventValues {
        bool running = false;
        int32_t region = 0, kind = 0, displayMode = 0, stage = 0, eventMap = 0;
        std::array<uint8_t, 9> slotSwitch{};
        std::array<int32_t, 25> placeCounter{};
    };
    virtual NpcEventValues NpcEvent() { return {}; }
    // The Ctrl key is held on the map (the map then shows every NPC's name and lays the
    // ground items over everything).
    virtual bool CtrlHeld() { return false; }
    // The bar's map timer: the tick at which the own character entered map 2496 (0 on any
    // other map), which the keeper of that map reads and renews.
    virtual uint32_t MapTimerStart() { return 0; }
    virtual void SetMapTimerStart(uint32_t tick) { (void)tick; }
    // The bar's prepared message (a whole outgoing message, code first), kept until a map
    // event sends it unchanged; nothing goes out while none is prepared.
    virtual void PrepareMessage(const ByteString& message) { (void)message; }
    virtual void SendPreparedMessage() {}
    // The team contest's marks 1..22 that the server sets one by one: on the flag maps
    // they reveal the scene map's numbered elements; every scene-map load clears them.
    // Without a bar none is set.
    virtual bool RevealFlag(int32_t index) { return false; }
    virtual void ClearRevealFlags() {}
};

class NullControlBarService final : public ControlBarService {
public:
    void SetCommandSlot(int, int16_t) override {}
    void SetChatSelector(uint8_t, const ByteString&) override {}
    std::optional<uint8_t> ChatSelector() override {
        return std::nullopt;
    }
    std::optional<std::array<uint8_t, 4>> Layout() override {
        return std::nullopt;
    }
    void ApplyLayout(const std::array<uint8_t, 4>&) override {}
};

}  // namespace qc
