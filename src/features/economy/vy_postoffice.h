// The post office's letter jobs: the list of paid jobs in its work window, accepting one,
// and handing the letter in at the destination. The record (TVy_PostOfficeHandle) holds the
// window and frees it with itself.
#pragma once

#include <cstdint>

#include "features/economy/job_handles.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;
class Tqo_Role;
class TVy_PostOfficeListBox;

class TVy_PostOfficeWorkForm : public Tqo_Form {
public:
    TVy_PostOfficeWorkForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // A chosen line with a job value other than 0 accepts it; the record goes.
    void JobChosen(int32_t line);
    void CloseClick();

    TVy_PostOfficeListBox* List = nullptr;
};

// The first post-station letter among bag 3's used entries.
bool FindLetter(const Tqo_Role& role, TJobWorkItem& found);
// The record's jobs in its work window; only a note while a letter is carried.
void ShowPostOfficeJobs(ClientContext& context);
// Sends the carried letter, or notes that none is carried and frees the record.
void HandInLetter(ClientContext& context);

void InstallPostOfficeOpener(ClientContext& context);

}  // namespace qc
