/*
 * Hands callers the installed question service, or a shared default object while the pointer is
 * null.
 */
#include "app/services/question_service.h"

namespace qc {
namespace {

QuestionService* installedQuestions = nullptr;

}  // namespace

QuestionService& Questions() {
    static QuestionService nullQuestions;
    return installedQuestions ? *installedQuestions : nullQuestions;
}

void SetQuestions(QuestionService* service) { installedQuestions = service; }

ScopedQuestions::ScopedQuestions(QuestionService& service) : previous_(installedQuestions) {
    installedQuestions = &service;
}

// Nested scopes must end in reverse order, or this puts back a service whose scope is already
// over.
ScopedQuestions::~ScopedQuestions() { installedQuestions = previous_; }

}  // namespace qc
