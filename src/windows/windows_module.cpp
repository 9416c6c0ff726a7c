#include "windows/windows_module.h"

#include <utility>

#include "app/client_context.h"
#include "windows/chat_notice_handlers.h"
#include "windows/game_keys.h"
#include "windows/qo_itemform.h"
#include "windows/note_log_service.h"
#include "windows/qo_okcancelform.h"

namespace qc {

void WindowsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterChatNoticeHandlers(messages);
}

void WindowsModule::Install(ClientContext& context) {
    // Reaches the game stage's message log while it exists, the null form otherwise.
    context.messageLog.Own(std::make_unique<NoteFormLogService>());
    context.questions.Own(std::make_unique<CoreQuestionDialogs>());
    // The game windows' keys (HUD, log, Ctrl state) in the one input router.
    InstallGameWindowKeys();
    if (WorldModule* world = context.FindModule<WorldModule>()) world->SetInventory(std::make_unique<InventoryPackLink>());
}

void InventoryPackLink::ArrangePackLayout(bool withPack) {
    if (ItemForm != nullptr) ItemForm->SetPackLayout(withPack);
}

bool CoreQuestionDialogs::AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t x, int32_t y) {
    if (OKCancelForm == nullptr) return QuestionService::AskOkCancel(tag, text, std::move(onAnswer), x, y);
    if (x >= 0) OKCancelForm->SetBounds(x, y, OKCancelForm->Width, OKCancelForm->Height);
    OKCancelForm->AskOkCancel(tag, text, std::move(onAnswer));
    return true;
}

bool CoreQuestionDialogs::AskWithCountdown(int32_t tag, const ByteString& text, int32_t seconds, Answer onAnswer) {
    if (Mav_OKCancelForm == nullptr) return QuestionService::AskWithCountdown(tag, text, seconds, std::move(onAnswer));
    Mav_OKCancelForm->AskWithCountdown(tag, text, seconds, std::move(onAnswer));
    return true;
}

}  // namespace qc
