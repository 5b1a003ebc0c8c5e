// Which effect id owns which mixer channel. Each play of an effect gets a
// new id (a counter across all channels, never 0); the id reaches its
// channel only while no later play has taken that channel, so pausing or
// stopping an id whose sound has finished never touches the sound that
// reuses the channel.
#pragma once

#include <optional>
#include <vector>

namespace engine::sdl {

class EffectChannels {
public:
    // A play just started on `channel`: its new id.
    unsigned start(int channel);
    // The channel the id still owns.
    std::optional<int> channelOf(unsigned id) const;
    // The id's play was stopped: the channel is nobody's.
    void release(unsigned id);
    void clear() { owners_.clear(); }

private:
    std::vector<unsigned> owners_; // by channel; 0 = none
    unsigned last_ = 0;
};

} // namespace engine::sdl
