// Code 199: a line of the customer service in the chat history.
#pragma once

namespace qc {

class MessageRegistry;

void RegisterServiceLineHandlers(MessageRegistry& m);

}  // namespace qc
