// The registry of every window kind, for the test that builds and draws them all. A
// window kind registers itself from its own test file with one line:
//   const RegisterWindowKind kLogin{"Tqo_LoginForm", [] { return new Tqo_LoginForm(); }};
// The factory returns a new window that is not yet registered with the menu handler; the
// test registers it, shows it, draws it headless and frees it through the free queue.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/qo_element.h"

namespace qc::test {

struct WindowKind {
    std::string name;
    std::function<Tqo_GrBasic*()> make;
};

std::vector<WindowKind>& WindowKinds();

struct RegisterWindowKind {
    RegisterWindowKind(std::string name, std::function<Tqo_GrBasic*()> make);
};

}  // namespace qc::test
