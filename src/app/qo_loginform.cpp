#include "app/qo_loginform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/client_context.h"
#include "app/prlfile.h"
#include "app/qo_stagectrl.h"
#include "base/diag.h"
#include "base/single_state.h"
#include "net/qo_comm.h"
#include "platform/files.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct AppQoLoginformInstances {
    Tqo_LoginForm* LoginForm = nullptr;
    LaunchArguments LaunchArgs;
};

Tqo_LoginForm*& LoginForm() { return Instance<AppQoLoginformInstances>().LoginForm; }
LaunchArguments& LaunchArgs() { return Instance<AppQoLoginformInstances>().LaunchArgs; }

namespace {

// The field settings the account windows share: caret "crt007", at most 10 bytes,
// the large font, yellow text on black.
void SetUpPasswordLikeField(Tqo_Editor& e, int32_t left, int32_t top, int32_t width, int32_t height) {
    e.SetBounds(left, top, width, height);
    e.CaretPicture = MenuPictureIndex("crt007");
    e.SetFontSize(2);
    e.SetMaxLength(10);
    e.SetFontColor(0xFFE0);
    e.SetBackColor(0);
}

}  // namespace

void WipeText(ByteString& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

void LaunchArguments::Parse(int argc, const char* const* argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view opt = argv[i];
        const char* value = argv[i + 1];
        if (opt == "-account") {
            Account = value;
        } else if (opt == "-password") {
            Password = value;
        } else if (opt == "-gwsip") {
            GatewayAddress = value;
        } else if (opt == "-gwsport") {
            int32_t port = 0;
            if (TryStrToInt(value, port) && port > 0 && port <= 65535) GatewayPort = port;
        } else {
            continue;
        }
        ++i;
    }
}

const char* ChoosePicture(const char* simplified, const char* other) {
    return IsSimplifiedChinese(false) ? simplified : other;
}

Tqo_LoginForm::Tqo_LoginForm()
    : AccountField(new Tqo_Editor(this)),
      PasswordField(new Tqo_PasswdEditor(this)),
      Account(AccountField->Text),
      Password(PasswordField->Text) {
    BorderWidth = 0;
    CaptionHeight = 0;
    SetBounds(105, 170, 591, 284);
    Picture = MenuPictureIndex(ChoosePicture("log010s", "log010"));

    SetUpPasswordLikeField(*AccountField, 274, 92, 130, 26);
    SetUpPasswordLikeField(*PasswordField, 274, 152, 130, 26);

    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(159, 215, 48, 20);
    OkButton->Picture = MenuPictureIndex(ChoosePicture("log011s", "log011"));
    ResetButton = new Tqo_Button(this);
    ResetButton->SetBounds(285, 215, 48, 20);
    ResetButton->Picture = MenuPictureIndex(ChoosePicture("log012s", "log012"));
    ExitButton = new Tqo_DoCloseButton(this);
    ExitButton->SetBounds(409, 215, 48, 20);
    ExitButton->Picture = MenuPictureIndex(ChoosePicture("log013s", "log013"));

    OkButton->OnClick = [this] { SubmitLogin(); };
    ResetButton->OnClick = [this] { ResetFields(); };
    ExitButton->OnClick = [this] { ExitGame(); };
    auto toPassword = [this](uint16_t&, uint32_t) {
        if (MenuHandler()) MenuHandler()->SetFocus(PasswordField);
    };
    AccountField->OnEnter = toPassword;
    AccountField->OnTab = toPassword;
    PasswordField->OnEnter = [this](uint16_t&, uint32_t) { SubmitLogin(); };
    PasswordField->OnTab = [this](uint16_t&, uint32_t) {
        if (MenuHandler()) MenuHandler()->SetFocus(AccountField);
    };

    Busy = false;
    LoginCount = 0;
    AccountField->Clear();
    AccountField->SetText(LaunchArgs().Account);
    if (!LaunchArgs().Password.empty()) {
        PasswordField->SetText(LaunchArgs().Password);
        // The field holds it now; the launcher's copy is not needed again.
        WipeText(LaunchArgs().Password);
    }
    // The login marker is only opened and closed again when it exists; the fields keep
    // their own defaults.
    if (LoginMarker()) LoginMarker()->LoginFile(1, AccountField->Text, PasswordField->Text);
    if (MenuHandler()) MenuHandler()->AddForm(this);
}

Tqo_LoginForm::~Tqo_LoginForm() {
    if (PasswordField != nullptr) WipeText(PasswordField->Text);
}

void Tqo_LoginForm::SetVisible(bool flag) {
    Tqo_Form::SetVisible(flag);
    if (!flag && PasswordField != nullptr) {
        WipeText(PasswordField->Text);
        PasswordField->Clear();
    }
}

void Tqo_LoginForm::Paint() { DrawMenuPicture(Picture, Left, Top, false); }

void Tqo_LoginForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tqo_LoginForm::ShowBox(const char* text) {
    // Without a message box nothing could close the attempt: the service then runs the
    // close action at once.
    Context().Windows().ShowBoxThen(text, [] {
        if (LoginForm()) LoginForm()->Retry();
    });
}

void Tqo_LoginForm::SubmitLogin() {
    if (Busy) return;
    Busy = true;
    ByteString account = UpperAscii(AccountField->Text);
    ByteString password = UpperAscii(PasswordField->Text);
    const char* refusal = nullptr;
    if (account.empty()) refusal = "账号未填写";
    else if (account.size() <= 3) refusal = "账号或密码太简单,请重新输入";
    else if (password.empty()) refusal = "密码未填写";
    else if (password.size() <= 4) refusal = "账号或密码太简单,请重新输入";
    if (refusal != nullptr) {
        WipeText(password);
        ShowBox(refusal);
        return;
    }
    ++LoginCount;
    if (GameCursor()) GameCursor()->SetCursor(11);
    if (StageCtrl()) {
        if (LoginCount == 1) {
            // The launcher's gateway, when it named one; otherwise the configured address.
            if (!LaunchArgs().GatewayAddress.empty()) StageCtrl()->ServerAddress = LaunchArgs().GatewayAddress;
            if (LaunchArgs().GatewayPort != 0) StageCtrl()->ServerPort = LaunchArgs().GatewayPort;
            StageCtrl()->ConnectAndLogin(account, password);
        } else {
            StageCtrl()->LoginAgain(account, password);
        }
        // The address an automatic re-login goes back to.
        StageCtrl()->ResumeAddress = StageCtrl()->ServerAddress.substr(0, Tqo_StageCtrl::kResumeAddressMax);
    }
    // The login marker is created empty: nothing of the login reaches it.
    if (LoginMarker()) LoginMarker()->LoginFile(2, account, password);
    WipeText(password);
}

void Tqo_LoginForm::ResetFields() {
    if (LastRefusalReason == 2) AccountField->SetText(LaunchArgs().Account);
    WipeText(PasswordField->Text);
    PasswordField->Clear();
    if (MenuHandler()) MenuHandler()->SetFocus(AccountField);
}

void Tqo_LoginForm::Retry() {
    ResetFields();
    Busy = false;
}

void Tqo_LoginForm::ExitGame() {
    // The player's own Cancel is a normal end: the stage controller closes the link as a
    // disconnect of its own, so the link's close is not taken for a lost connection
    // (whose box and failure code would follow).
    if (StageCtrl()) StageCtrl()->ExitFromLogin();
    else if (Commute()) Commute()->Disconnect();
}

void Tqo_LoginForm::SetCredentials(const ByteString& account, const ByteString& password) {
    AccountField->SetText(account);
    PasswordField->SetText(password);
}

void Tqo_LoginForm::SetAccountText(const ByteString& text) { AccountField->SetText(text); }

}  // namespace qc
