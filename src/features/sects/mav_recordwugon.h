// The martial-art record window: the recorded martial arts that the own character knows,
// name and level, ten rows at a time; the unknown ones go back to the server.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "windows/mav_scrollform.h"

namespace qc {

class TMav_RecordWugon : public TMav_ScrollForm {
public:
    static constexpr int32_t kRows = 10;

    TMav_RecordWugon();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void CloseForm() override;

    // Entries of LE16 art id and LE16 level: the known arts are listed, the others asked
    // for in one request.
    void Fill(const ByteString& payload);

    int32_t TrackPicture = -1;
    std::vector<ByteString> ArtNames;
    std::vector<int32_t> ArtLevels;
};

TMav_RecordWugon*& RecordWugonWindow();
// 184/5: an empty list only notes; otherwise the window is made (when none exists) and filled.
void ShowMartialRecords(const ByteString& payload);

}  // namespace qc
