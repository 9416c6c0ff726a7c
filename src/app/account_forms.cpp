// The first share of the three account windows (login, secondary password, new role).
#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"

#include <algorithm>

namespace qc {

Tqo_LoginForm* LoginForm = nullptr;
Tqo_DarkCodeForm* DarkCodeForm = nullptr;
Tqo_NewRoleForm* NewRoleForm = nullptr;

void Tqo_LoginForm::SetCredentials(const ByteString& account, const ByteString& password) {
    Account = account;
    Password = password;
}

void Tqo_LoginForm::Retry() {
    // Overwrites the characters before clear(), which resets the length but need not wipe the
    // buffer.
    std::fill(Password.begin(), Password.end(), '\0');
    Password.clear();
    AccountFocused = true;
    Busy = false;
}

void Tqo_DarkCodeForm::FocusFirstPassword() {
    Visible = true;
    FirstPasswordFocused = true;
}

ByteString Tqo_NewRoleForm::BuildRoleRecord() const {
    ByteString r;
    // The length byte holds at most 255, so a longer name is cut to match. "Bob" gives 3, 'B',
    // 'o', 'b', then the seven attribute bytes, 11 in all; an empty name still writes its zero.
    const size_t n = std::min<size_t>(RoleName.size(), 255);
    r.push_back(static_cast<char>(n));
    r.append(RoleName, 0, n);
    for (uint8_t a : Attributes) r.push_back(static_cast<char>(a));
    return r;
}

void Tqo_NewRoleForm::ResetAttributes(const std::array<uint8_t, 7>& values) { Attributes = values; }

}  // namespace qc
