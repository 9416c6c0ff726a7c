// A question service for tests: keeps each OK/cancel question's text, tag and answer
// procedure in order, so a test can answer them as the player would.
#pragma once

#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "core/services/question_service.h"

namespace qc::test {

struct QuestionRecorder final : QuestionService {
    std::vector<ByteString> texts;
    std::vector<int32_t> tags;
    std::vector<Answer> answers;
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        texts.push_back(text);
        tags.push_back(tag);
        answers.push_back(std::move(onAnswer));
        return true;
    }
};

}  // namespace qc::test
