/*
 * Opens one text prompt shared by all callers and lets them steer it through the service. The
 * opener fills the shared slot, and each service method looks at that slot again on every call, so
 * calls made while no prompt is open simply do nothing.
 */
#include "features/sects/text_prompt_service.h"

#include "features/sects/mav_textinputform.h"
#include "ui/menu_handler.h"

namespace qc {

bool OpenSharedTextPrompt(uint8_t mode, const ByteString& caption, TextPromptService::Answer answer,
                          const std::vector<ByteString>& lines) {
    // A mode above 6 is refused like a second prompt; in both cases the answer callback is
    // discarded without being called.
    if (SharedTextPrompt() || mode > 6) return false;
    auto* prompt = new TMav_TextInputForm(mode);
    SharedTextPrompt() = prompt;
    prompt->BindGlobal(SharedTextPrompt());
    if (MenuHandler()) MenuHandler()->AddForm(prompt);
    prompt->Prompt(caption, std::move(answer));
    // Only mode 0 offers the lines as a pick list. Mode 6 takes them as names, even when empty,
    // and modes 1 to 5 ignore them.
    if (mode == 0 && !lines.empty()) {
        prompt->LookUpList = lines;
        prompt->Pop->TopLine = 0;
        prompt->Pop->SetLineCount(static_cast<int32_t>(lines.size()));
    }
    if (mode == 6) prompt->SetAuthorisedNames(lines);
    return true;
}

bool SharedTextPromptService::IsOpen() { return SharedTextPrompt() != nullptr; }

bool SharedTextPromptService::Prompt(uint8_t mode, const ByteString& caption, Answer answer,
                                     const std::vector<ByteString>& lines) {
    return OpenSharedTextPrompt(mode, caption, std::move(answer), lines);
}

void SharedTextPromptService::Dismiss() {
    if (SharedTextPrompt()) SharedTextPrompt()->Dismiss();
}

void SharedTextPromptService::HideCancel() {
    if (SharedTextPrompt() && SharedTextPrompt()->CancelButton) SharedTextPrompt()->CancelButton->Visible = false;
}

void SharedTextPromptService::SetMaxLength(int32_t bytes) {
    if (SharedTextPrompt() && SharedTextPrompt()->Editor) SharedTextPrompt()->Editor->SetMaxLength(bytes);
}

void SharedTextPromptService::DisableTyping() {
    if (SharedTextPrompt() && SharedTextPrompt()->Editor) SharedTextPrompt()->Editor->InputEnabled = false;
}

}  // namespace qc
