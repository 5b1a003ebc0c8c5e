// engine::Audio through SDL2_mixer: music streamed with Mix_Music, effects
// as chunks on mixer channels (effect_channels.h maps ids to channels).
// Sound paths are asset names. Without a sound device everything plays
// silently: open() logs one line, play calls return 0 and the rest do
// nothing. A missing or unreadable sound gives one log line per name. The
// sound system's own messages (ALSA's on Linux) go to the log at debug
// level, not to stderr. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/backend/sdl/effect_channels.h"
#include "engine/services/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine::sdl {

class MixerAudio : public Audio {
public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the sound device (SDL_AUDIODRIVER picks the driver). False when
    // there is none; the player is then silent.
    bool open();
    bool isOpen() const { return open_; }

    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    void pauseMusic() override;
    void resumeMusic() override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void shutdown() override;

    // The mixer channel an effect id still owns (tests, diagnostics).
    std::optional<int> channelOf(unsigned id) const { return channels_.channelOf(id); }

private:
    Mix_Chunk* chunk(const std::string& path);
    std::string resolve(const std::string& path);

    bool open_ = false;
    bool triedOpen_ = false;
    std::map<std::string, Mix_Chunk*> chunks_; // null: could not be loaded
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    EffectChannels channels_;
    std::map<std::string, bool> warned_;
};

} // namespace engine::sdl
