/*
 * Logs audio requests, models the music state without a device, and holds the process-wide audio
 * object. Two flags give three music states: playing, paused, and stopped when neither is set.
 * audio() dereferences a slot that setAudio refills even when given null.
 */
#include "engine/services/audio.h"
#include "engine/core/state_archive.h"

#include <algorithm>

namespace engine {

void RecordingAudio::record(const char* op, const std::string& path, bool flag, unsigned id) {
    calls_.push_back(Call{op, path, flag, id});
}

int RecordingAudio::count(const std::string& op) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.op == op; }));
}

void RecordingAudio::playMusic(const std::string& path, bool loop) {
    record("playMusic", path, loop, 0);
    music_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void RecordingAudio::stopMusic(bool release) {
    record("stopMusic", "", release, 0);
    // music_ stays, so currentMusic still names the last music started after a stop.
    musicPlaying_ = false;
    musicPaused_ = false;
}

void RecordingAudio::pauseMusic() {
    record("pauseMusic", "", false, 0);
    // Pausing stopped music must not set musicPaused_, or a later resume would start it.
    if (musicPlaying_) {
        musicPlaying_ = false;
        musicPaused_ = true;
    }
}

void RecordingAudio::resumeMusic() {
    record("resumeMusic", "", false, 0);
    if (musicPaused_) {
        musicPlaying_ = true;
        musicPaused_ = false;
    }
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop) {
    // Ids count up from 1. After the largest unsigned value the counter wraps to 0 and the next
    // line moves it to 1, so ids can repeat from then on.
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1; // 0 means "not played"
    record("playEffect", path, loop, id);
    return id;
}

void RecordingAudio::pauseEffect(unsigned id) { record("pauseEffect", "", false, id); }
void RecordingAudio::resumeEffect(unsigned id) { record("resumeEffect", "", false, id); }
void RecordingAudio::stopEffect(unsigned id) { record("stopEffect", "", false, id); }
void RecordingAudio::pauseAllEffects() { record("pauseAllEffects", "", false, 0); }
void RecordingAudio::resumeAllEffects() { record("resumeAllEffects", "", false, 0); }
void RecordingAudio::stopAllEffects() { record("stopAllEffects", "", false, 0); }

void RecordingAudio::shutdown() {
    record("shutdown", "", false, 0);
    // The log and nextId_ are kept, so later effects go on with fresh ids.
    musicPlaying_ = false;
    musicPaused_ = false;
}

namespace {

std::shared_ptr<Audio>& current() {
    // Built on the first call, so code running during static initialisation can use it too.
    static std::shared_ptr<Audio> a = std::make_shared<RecordingAudio>();
    return a;
}

} // namespace

Audio& audio() { return *current(); }

void setAudio(std::shared_ptr<Audio> a) {
    current() = a ? std::move(a) : std::make_shared<RecordingAudio>();
}

void RecordingAudio::visitState(StateArchive& a) {
    a.field("nextId", nextId_);
    a.field("music", music_);
    a.field("musicPlaying", musicPlaying_);
    a.field("musicPaused", musicPaused_);
}

} // namespace engine
