// Collects the texts ShowConvertedMessage gives for the length of a scope.
#pragma once

#include <vector>

#include "base/bytestring.h"
#include "base/links.h"
#include "engine/util/locale_flag.h"

namespace qc::test {

class ConvertedMessages final : public ConvertedMessageLinks {
public:
    void Show(const ByteString& gbkText) override { texts.push_back(gbkText); }
    std::vector<ByteString> texts;

private:
    ScopedLinks<ConvertedMessageLinks> links_{ConvertedMessageSlot(), *this};
};

}  // namespace qc::test
