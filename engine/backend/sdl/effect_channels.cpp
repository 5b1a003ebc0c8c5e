/*
 * Stores the latest id per channel, so a new play overwrites the old owner and channelOf no longer
 * finds the earlier id.
 */
#include "engine/backend/sdl/effect_channels.h"

namespace engine::sdl {

unsigned EffectChannels::start(int channel) {
    if (channel < 0) return 0;
    if (++last_ == 0) ++last_; // after 2^32 plays the count wraps past 0
    if (owners_.size() <= static_cast<size_t>(channel)) owners_.resize(static_cast<size_t>(channel) + 1, 0);
    owners_[static_cast<size_t>(channel)] = last_;
    return last_;
}

std::optional<int> EffectChannels::channelOf(unsigned id) const {
    // Unowned channels hold 0, so without this test id 0 would match one of them.
    if (id == 0) return std::nullopt;
    for (size_t c = 0; c < owners_.size(); ++c)
        if (owners_[c] == id) return static_cast<int>(c);
    return std::nullopt;
}

void EffectChannels::release(unsigned id) {
    if (auto c = channelOf(id)) owners_[static_cast<size_t>(*c)] = 0;
}

} // namespace engine::sdl
