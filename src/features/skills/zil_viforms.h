// The portable service menus: using a carried bank, logistics-office or escort-agency
// item opens a full-size modal menu whose lines start the service an NPC would start.
// The three windows share one shape, one way of drawing and one hit test; they differ in
// the title, the lines and what a chosen line does. Each has one instance, made on the
// item's use and freed when a line is chosen.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;

class TZil_ViMenu : public Tqo_Form {
public:
    TZil_ViMenu(const char* title, std::vector<ByteString> lines);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Focused and modal.
    void Show();
    // The line whose hit rectangle holds the screen point (the last such one), else -1.
    int32_t LineAt(int32_t x, int32_t y) const;

    const ByteString Title;
    const std::vector<ByteString> Lines;

protected:
    // Runs line i's action; false when the click ends there and the menu stays open.
    virtual bool RunLine(int32_t line) = 0;
    // Leaves the modal state and frees the window at the end of the tick (a line's click
    // ends it from its own handler); its global is cleared at once.
    virtual void CloseMenu() = 0;
};

class Tzil_VIBank : public TZil_ViMenu {
public:
    Tzil_VIBank();

protected:
    bool RunLine(int32_t line) override;
    void CloseMenu() override;
};

class Tzil_VIExpress : public TZil_ViMenu {
public:
    Tzil_VIExpress();

protected:
    bool RunLine(int32_t line) override;
    void CloseMenu() override;
};

class Tzil_VIBodyGuard : public TZil_ViMenu {
public:
    Tzil_VIBodyGuard();

protected:
    bool RunLine(int32_t line) override;
    void CloseMenu() override;
};

Tzil_VIBank*& VIBank();
Tzil_VIExpress*& VIExpress();
Tzil_VIBodyGuard*& VIBodyGuard();

// The item use's openers ("Show" makes, registers and shows the menu).
void InstallViMenus(ClientContext& context);

}  // namespace qc
