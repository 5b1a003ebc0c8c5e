/*
 * Plays music and effects through SDL_mixer, with one music track loaded at a time and each effect
 * file kept as a chunk after its first use. Until open() succeeds, and again after shutdown(), the
 * play, pause, resume and stop calls do nothing. playEffect goes from path to chunk to mixer
 * channel and returns an id from channels_; the other effect calls turn that id back into a
 * channel, or do nothing if a later play has taken it.
 */
#include "engine/backend/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cstdarg>
#include <cstdio>

#include "engine/assets/file_utils.h"
#include "engine/core/log.h"

namespace engine::sdl {
namespace {

// playEffect doubles the channel count when all are busy: 16, 32, then 64, where it stops.
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;

#if defined(__linux__)
// ALSA's own error lines (eight of them while SDL looks for a device on a
// machine without one), kept at debug level: open() says in one line why
// there is no sound.
__attribute__((format(printf, 5, 6))) void alsaMessage(const char* file, int line, const char*, int, const char* fmt,
                                                       ...) {
    // Longer messages are cut to fit, with the ending zero kept.
    char text[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    log::debug("audio: alsa: %s (%s:%d)", text, file ? file : "?", line);
}

// Gives ALSA our handler for its messages, which it otherwise prints to
// stderr. The library is the one SDL uses (already loaded, or loaded here and
// found by SDL); without it there is nothing to quiet.
void routeAlsaMessages() {
    static bool routed = false;
    if (routed) return;
    // Set before the attempt, so a missing library is looked for only once.
    routed = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return; // stays loaded: SDL may use it at any time
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(alsaMessage);
}
#else
void routeAlsaMessages() {}
#endif

} // namespace

MixerAudio::~MixerAudio() {
    shutdown();
}

bool MixerAudio::open() {
    if (open_) return true;
    triedOpen_ = true;
    // Has to come before SDL starts audio, since the search for a device is what produces the
    // messages.
    routeAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::info("audio: no sound device (%s); playing silently", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::info("audio: no sound device (%s); playing silently", Mix_GetError());
        // Undoes the two steps that succeeded, leaving open_ false, so a later open() starts again
        // from the beginning.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kFirstChannels);
    open_ = true;
    return true;
}

std::string MixerAudio::resolve(const std::string& path) {
    std::string full = files().fullPath(path);
    // warned_ is keyed by the path as asked for, so a missing sound is logged once however often
    // it is played.
    if (full.empty() && !warned_[path]) {
        warned_[path] = true;
        log::warn("audio: missing sound %s", path.c_str());
    }
    return full;
}

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    std::string full = resolve(path);
    if (!full.empty()) {
        c = Mix_LoadWAV(full.c_str());
        if (!c) log::warn("audio: cannot read sound %s: %s", path.c_str(), Mix_GetError());
    }
    // A failure is stored too, as null: the file is not looked for again until shutdown() clears
    // the map.
    chunks_[path] = c;
    return c;
}

void MixerAudio::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    // The same path with its music still loaded skips the loading and starts again from the
    // beginning.
    if (!music_ || path != musicPath_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        // Cleared before loading, so that after a failure no path is recorded and the next call
        // tries again, without a second warning.
        musicPath_.clear();
        std::string full = resolve(path);
        if (full.empty()) return;
        music_ = Mix_LoadMUS(full.c_str());
        if (!music_) {
            if (!warned_[path]) log::warn("audio: cannot read music %s: %s", path.c_str(), Mix_GetError());
            warned_[path] = true;
            return;
        }
        musicPath_ = path;
    }
    // 1 plays once, -1 for ever.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) log::warn("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
}

void MixerAudio::stopMusic(bool release) {
    if (!open_) return;
    Mix_HaltMusic();
    // Without `release` the music stays loaded, and playing the same path again needs no file
    // access.
    if (release && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void MixerAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void MixerAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

unsigned MixerAudio::playEffect(const std::string& path, bool loop) {
    if (!open_) return 0;
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    // Channel -1 asks for the first free one. The last argument counts repeats after the first
    // play, so 0 plays once and -1 repeats for ever.
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) {
        // With -1 the call changes nothing and returns the current number of channels.
        int now = Mix_AllocateChannels(-1);
        if (now < kMostChannels) {
            Mix_AllocateChannels(std::min(now * 2, kMostChannels));
            channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        }
    }
    if (channel < 0) {
        log::warn("audio: no free channel for %s", path.c_str());
        return 0;
    }
    return channels_.start(channel);
}

void MixerAudio::pauseEffect(unsigned id) {
    if (auto c = channels_.channelOf(id); c && open_) Mix_Pause(*c);
}

void MixerAudio::resumeEffect(unsigned id) {
    if (auto c = channels_.channelOf(id); c && open_) Mix_Resume(*c);
}

void MixerAudio::stopEffect(unsigned id) {
    if (auto c = channels_.channelOf(id); c && open_) {
        Mix_HaltChannel(*c);
        // After this the id no longer resolves, so a further pause, resume or stop with it does
        // nothing.
        channels_.release(id);
    }
}

void MixerAudio::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void MixerAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void MixerAudio::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    // Forgets the owners but not the id counter, so ids from before stay without a channel when
    // new plays begin.
    channels_.clear();
}

void MixerAudio::shutdown() {
    if (!open_) return;
    // Playback stops before any chunk or music is freed, and both are freed while the mixer is
    // still open. The mixer then closes before SDL's audio subsystem, the reverse of open().
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    channels_.clear();
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.clear();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

} // namespace engine::sdl
