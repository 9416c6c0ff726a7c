// The server's mail messages: a mail's content (70), the mail list (62), the new-mail
// notice (63) and the result of a text message sent to a phone (151/1-10).
#pragma once

#include "base/payload_reader.h"

namespace qc {

class ClientContext;
class MessageRegistry;

void RegisterMailHandlers(MessageRegistry& m);

void HandleMailContent(ClientContext& context, PayloadReader& r);
void HandleMailList(ClientContext& context, PayloadReader& r);
void HandleMailNotice(ClientContext& context, PayloadReader& r);
void HandleSmsSendResult(ClientContext& context, PayloadReader& r);
// Shows or clears the mail button's new-mail picture (nothing without a control bar).
void SetMailButtonNewMail(bool flag);

}  // namespace qc
