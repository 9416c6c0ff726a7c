// The furniture store windows of a house and of a headquarters: the same frame (picture,
// five rows of the stock, two scroll buttons and a close button); each fills its rows
// from its own stock and closes in its own way.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class TFurnitureStoreForm : public Tqo_Form {
public:
    static constexpr int32_t kShownRows = 5, kRowHeight = 20;
    TFurnitureStoreForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    virtual void Close() = 0;
    // One row: the group's name padded to 20 bytes, the quantity and the quantity not in
    // use, each padded to 14.
    static ByteString StoreRow(const ByteString& name, int32_t quantity, int32_t used);
    // After the rows changed: the first shown row stays within them.
    void ClampFirstRow();
    int32_t FirstRow = 0;
    std::vector<ByteString> Rows;
};

}  // namespace qc
