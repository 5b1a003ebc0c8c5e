// Tap scripts (app/host/tap_script.h): any bytes give events and error lines,
// never a crash; every event read writes back as a line that reads again as
// the same frame and kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/host/tap_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto script = host::parseTapScript(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const host::TapEvent& e : script.events) {
        auto again = host::parseTapScript(host::formatTapEvent(e));
        if (!again.ok() || again.events.size() != 1 || again.events[0].frame != e.frame ||
            again.events[0].kind != e.kind)
            std::abort();
    }
    return 0;
}
