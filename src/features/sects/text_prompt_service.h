// The shared text prompt as the other subsystems reach it (the real TextPromptService).
#pragma once

#include "core/services/text_prompt_service.h"

namespace qc {

class SharedTextPromptService final : public TextPromptService {
public:
    bool IsOpen() override;
    bool Prompt(uint8_t mode, const ByteString& caption, Answer answer, const std::vector<ByteString>& lines) override;
    void Dismiss() override;
    void HideCancel() override;
    void SetMaxLength(int32_t bytes) override;
    void DisableTyping() override;
};

// Opens the shared prompt (the calling sequence every user follows): false, and the
// question dropped, while one is open.
bool OpenSharedTextPrompt(uint8_t mode, const ByteString& caption, TextPromptService::Answer answer,
                          const std::vector<ByteString>& lines = {});

}  // namespace qc
