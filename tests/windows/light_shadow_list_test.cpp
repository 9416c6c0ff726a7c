// The light-shadow list of the system commands: the own character's shown flash pictures
// with their time left, a line's choice asking before the deletion, and OK sending the
// deletion request for that picture and closing the list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "ui/menu_handler.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/mav_form.h"
#include "windows/qo_okcancelform.h"
#include "windows/windows_module.h"
#include "world/flash_pictures.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc::test {
namespace {

constexpr int32_t kOwnAvatar = 4321;

// One table record of a picture from the test archive's entry "glow", with its name.
std::string LightShadowRecord(int32_t id, const std::string& name) {
    std::string b(TFlashRecord::kBytes, '\0');
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF);
    const std::string archive = "pic\\Flash.mrg";
    b[4] = static_cast<char>(archive.size());
    std::memcpy(&b[5], archive.data(), archive.size());
    b[56] = 4;
    std::memcpy(&b[57], "glow", 4);
    b[107] = 1;
    b[154] = static_cast<char>(name.size());
    std::memcpy(&b[155], name.data(), name.size());
    return b;
}

class LightShadowListTest : public ::testing::Test {
protected:
    LightShadowListTest() {
        SetDataRoots(dir_.path(), dir_.path());
        SetTickNow(100000);
        std::filesystem::create_directories(dir_.path() / "pic");
        const std::string glow =
            RlePictureEntry(64, 64, {0x0000, 0x0842}, PackRleRows(64, 64, std::vector<uint8_t>(64 * 64, 1)), 64, 64);
        EXPECT_TRUE(WriteArchive(dir_.path() / "pic" / "Flash.mrg", {{"glow", glow}}));
        // Ids 1-300 (the table refuses ids past its count); 300 shows the id's high byte.
        std::string table("\x2C\x01\x00\x00", 4);
        for (int32_t id = 1; id <= 300; ++id)
            table += LightShadowRecord(id, id == 7 ? "Halo" : id == 300 ? "Aura" : id == 9 ? "Wing" : "Other");
        FlashPicManager()->LoadTableFrom(table);
        men_.AddMan(kOwnAvatar);
        men_.OwnAvatarId = kOwnAvatar;
    }
    ~LightShadowListTest() override { ClearTickNow(); }
    Tqo_Man& Own() { return *men_.Find(kOwnAvatar); }
    void RunLightShadowCommand() {
        WindowsModule* windows = client_.Context().FindModule<WindowsModule>();
        ASSERT_NE(windows, nullptr);
        windows->Commands().RunnerOf(8021)(client_.Context(), 8021);
    }

    TestClient client_;
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    ScopedGlobal<std::unique_ptr<TFlashPicManager>> flashScope_{FlashPicManager(), std::make_unique<TFlashPicManager>()};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    TMav_Form popup_;
    ScopedGlobal<TMav_Form*> popupScope_{Mav_Form(), &popup_};
    Tqo_OKCancelForm ask_;
    ScopedGlobal<Tqo_OKCancelForm*> askScope_{OKCancelForm(), &ask_};
    SentCapture sent_;
};

TEST_F(LightShadowListTest, ListsTheShownPicturesAndDeletesTheChosenOneOnOk) {
    ASSERT_TRUE(StartFlashPicture(Own(), 7, 0));
    ASSERT_TRUE(StartFlashPicture(Own(), 300, 59));
    RunLightShadowCommand();
    ASSERT_TRUE(popup_.ListShown());
    EXPECT_EQ(popup_.Title, "显示光影信息");
    EXPECT_EQ(popup_.Lines, (std::vector<ByteString>{"Halo  (永久)", "Aura  (59秒)"}));

    // Cancel sends nothing and keeps the list; OK sends the picture's id as 16 bits.
    popup_.OnChoose(2);
    EXPECT_EQ(ask_.QuestionText.find("是否要删除光影[Aura]") != ByteString::npos, true) << ask_.QuestionText;
    ask_.Cancel();
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_TRUE(popup_.ListShown());
    popup_.OnChoose(2);
    ask_.Ok();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{ByteString("\x9F\x3A\x03\x2C\x01", 5)}));
    EXPECT_FALSE(popup_.ListShown());
}

TEST_F(LightShadowListTest, ChoicesWithoutAShownPictureAskNothing) {
    ASSERT_TRUE(StartFlashPicture(Own(), 9, 0));
    RunLightShadowCommand();
    ASSERT_EQ(popup_.Lines.size(), 1u);
    StopFlashPicture(Own(), 9);  // gone while the list is open
    for (const int32_t line : {0, 1, 2, 4}) {
        popup_.OnChoose(line);
        EXPECT_FALSE(ask_.Visible) << line;
    }
    EXPECT_TRUE(sent_.Drain().empty());
}

}  // namespace
}  // namespace qc::test
