// Picture decoder (PNG and JPEG): any bytes give a picture whose pixels fill
// its size, or an empty one with a reason; never a crash, a hang or a huge
// allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/backend/gles/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    engine::gles::Picture p = engine::gles::decodePicture(std::span<const uint8_t>(data, size), &why);
    if (p.empty()) {
        if (why.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    if (p.rgba.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4) std::abort();
    unsigned sum = 0;
    for (size_t i = 3; i < p.rgba.size(); i += 4) sum += p.rgba[i];
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
