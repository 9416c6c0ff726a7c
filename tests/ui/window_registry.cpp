/*
 * Holds the window kinds in a function-local static, so registrars running during static
 * initialisation find the list built.
 */
#include "window_registry.h"

#include <utility>

namespace qc::test {

std::vector<WindowKind>& WindowKinds() {
    static std::vector<WindowKind> kinds;
    return kinds;
}

RegisterWindowKind::RegisterWindowKind(std::string name, std::function<Tqo_GrBasic*()> make) {
    WindowKinds().push_back(WindowKind{std::move(name), std::move(make)});
}

}  // namespace qc::test
