/*
 * Whether the function-local static holds a delegate decides if a start does anything, so a reset
 * lets the next start launch again.
 */
#include "game/shell/app_entry.h"

#include <memory>

#include "engine/director/director.h"
#include "game/shell/app_delegate.h"

namespace {

std::unique_ptr<AppDelegate>& delegate() {
    static auto* d = new std::unique_ptr<AppDelegate>;
    return *d;
}

} // namespace

bool startApplication(float width, float height) {
    if (delegate()) return false;
    // Comes before the launch, which records the window size.
    engine::director().setWindowSize({width, height});
    delegate() = std::make_unique<AppDelegate>();
    delegate()->applicationDidFinishLaunching();
    return true;
}

AppDelegate* application() {
    return delegate().get();
}

void endApplication() {
    delegate().reset();
}
