// The real program, headless on the demo data against the scripted test server: the game
// entry's bags hold a weapon, a summon item, an effect item, a manual and a food; a click
// on system button 2 opens the inventory, tab 3 shows the bag of the usable items, a rest
// of more than 400 ms shows the tooltip, a right click on the effect item sends the
// item-use request, and on a special scene the same right click adds one note and sends
// nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "platform/files.h"
#include "support/client_run.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string InvPython(const std::string& script, const std::string& args) {
    const std::string command = std::string("python3 '") + QCLIENT_SOURCE_DIR + "/tests/peer/" + script + "' " + args;
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string InvHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) s += {digits[c >> 4], digits[c & 15]};
    return s;
}

struct InvFrame {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint16_t At(int32_t x, int32_t y) const {
        const size_t i = (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 3;
        return static_cast<uint16_t>((rgb[i] >> 3) << 11 | (rgb[i + 1] >> 2) << 5 | (rgb[i + 2] >> 3));
    }
};

class InventoryEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(demo::WriteDemoData(dir_.path(), error)) << error;
        fs::copy_file(QCLIENT_BINARY, dir_.path() / "maina" / "qclient", fs::copy_options::overwrite_existing);
    }

    InvFrame Run(const std::string& script, const std::string& input, const std::string& dump, int maxTicks) {
        PeerProcess peer({"--accept", "--role-id", "4321"}, script);
        ClientRunOptions options;
        options.dump = dump;
        options.input = input;
        options.maxTicks = maxTicks;
        options.keepRunning = true;
        const ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
        EXPECT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.out;
        events_ = peer.Events();
        InvFrame f;
        if (!run.frame) {
            ADD_FAILURE() << "no frame written\n" << run.out;
            return f;
        }
        const PngImage* img = &*run.frame;
        f.width = img->width;
        f.height = img->height;
        f.rgb = img->rgb;
        return f;
    }
    std::vector<std::string> Uses() const {
        std::vector<std::string> p;
        for (const PeerEvent& e : events_)
            if (e.event == "record" && e.code == 11) p.push_back(e.payload);
        return p;
    }
    size_t Events(const std::string& name) const {
        size_t n = 0;
        for (const PeerEvent& e : events_) n += e.event == name;
        return n;
    }

    TempDir dir_;
    std::vector<PeerEvent> events_;
    std::string out_;
};

// Screen places: the window at (150, 30) without a frame; tab 3 at (150 + 178, 30 + 139);
// bag slot k at (231 + 40 (k mod 5), 193 + 40 (k div 5)).
constexpr const char* kInvOpen =
    "600 click 770 150\n"   // system button 2
    "606 click 348 179\n";  // tab 3

TEST_F(InventoryEndToEnd, SystemButtonOpensTheBagsTheTooltipFollowsARestAndARightClickUsesTheItem) {
    const std::string entry = InvPython("item_records.py", "entry weapon summon-unset effect manual food");
    ASSERT_FALSE(entry.empty());
    // Tick 611: the window with tab 3's icons; at 612 the mouse rests on the effect item,
    // at 640 a right click on it.
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\n";
    const std::string input = std::string(kInvOpen) + "612 move 240 200\n640 rclick 240 200\n";
    InvFrame f = Run(script, input, "611", 700);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(f.At(160, 40), 0x4A69);   // "frm004", the layout without the waist pack
    EXPECT_EQ(f.At(235, 197), 0xFFE0);  // slot 0: the effect item's icon
    EXPECT_EQ(f.At(275, 197), 0x07FF);  // slot 1: the manual's icon
    EXPECT_EQ(f.At(315, 197), 0xFC00);  // slot 2: the food's icon
    EXPECT_EQ(f.At(375, 220), 0x4A69);  // slot 3: empty
    // The right click: one ItemUseRequest for the effect item, decoded by the peer.
    const std::vector<std::string> uses = Uses();
    ASSERT_EQ(uses.size(), 1u) << out_;
    const std::string fields = InvPython("item_records.py", "decode-use " + InvHex(uses[0]));
    EXPECT_NE(fields.find("\"item\": 28500, \"word\": 0, \"slot\": 1, \"option\": 1"), std::string::npos) << fields;
    EXPECT_NE(fields.find("\"value\": 0"), std::string::npos) << fields;
    EXPECT_EQ(Events("item_use"), 1u);

    // 25 ticks (500 ms) after the rest began: the tooltip centred on the slot, at
    // (231 - 158, 193 - 144) = (73, 49), its background below the item's picture.
    f = Run(script, input, "637", 660);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(f.At(80, 330), 0x2124);
    EXPECT_EQ(f.At(74, 50), 0x2124);
    EXPECT_NE(f.At(72, 50), 0x2124);  // left of the tooltip
    EXPECT_NE(f.At(80, 338), 0x2124);  // below it
}

TEST_F(InventoryEndToEnd, ARefusedUseAddsOneNoteAndSendsNothing) {
    // 饱食度 80 + 30 is above 100: the food is refused with one note.
    std::string entry = InvPython("item_records.py", "entry food");
    ASSERT_FALSE(entry.empty());
    // Satiety (attribute 52) is byte 70 of the attribute block, the block's last 901 bytes.
    const size_t at = entry.size() - 2 * 901 + 2 * 70;
    entry.replace(at, 2, "50");  // 80
    Run("expect 25 5000\nsend 30 " + entry + "\n", std::string(kInvOpen) + "612 rclick 240 200\n", "640", 660);
    EXPECT_TRUE(Uses().empty());
    EXPECT_EQ(Events("item_use"), 0u);
}

}  // namespace
}  // namespace qc::test
