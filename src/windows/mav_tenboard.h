// TMav_TenBoard: one ranking the server sends, its name and ten names, each with its
// score as the name's hint. One board at most exists.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_Label;
class Tqo_CloseButton;

// The sixteen built-in sects (the sect group of the ranking menu and kinds 21-36) and the
// caption of the sectless (kind 37).
inline constexpr int32_t kTenBoardSectCount = 16;
const char* TenBoardSectName(int32_t index);
inline constexpr const char* kTenBoardNoSect = "无 门 派";

// The name of a ranking kind; a kind without a ranking raises the range error.
ByteString TenBoardName(int32_t kind);

struct TenBoardEntries {
    std::array<ByteString, 10> Names{};
    std::array<int64_t, 10> Scores{};
};

class TMav_TenBoard : public Tqo_Form {
public:
    explicit TMav_TenBoard(int32_t kind);

    void Open();
    void CloseBoard();
    // Label i shows entry i: the name, and the score as hint unless it is 0.
    void ShowEntries();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    ByteString BoardName;
    std::array<TMav_Label*, 10> NameLabels{};
    Tqo_CloseButton* CloseButton = nullptr;
    std::array<ByteString, 10> EntryNames{};
    std::array<int64_t, 10> EntryScores{};
};

TMav_TenBoard*& Mav_TenBoard();

// The top-ten message: ignored while a board is open; a kind without a ranking raises the
// range error and opens nothing; else the board is created, registered, filled and opened.
void ShowTopTenBoard(int32_t kind, const TenBoardEntries& entries);

}  // namespace qc
