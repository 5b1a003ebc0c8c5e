// Background music and sound effects. The game talks to engine::audio(); the
// headless implementation records every call, the SDL backend plays them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class StateArchive;

class Audio {
public:
    virtual ~Audio() = default;

    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool release) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;

    // Returns a non-zero id for the effect (0 when it could not be played).
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;

    // Releases the device and every loaded sound.
    virtual void shutdown() = 0;
    // What a level snapshot can put back: the effect ids handed out next and
    // the music flags (a device's playing sounds are not put back).
    virtual void visitState(StateArchive& a) {}
};

// Plays nothing; remembers every call in order, for tests and headless runs.
class RecordingAudio : public Audio {
public:
    struct Call {
        std::string op;   // "playMusic", "stopMusic", "playEffect", "pauseEffect", ...
        std::string path; // for the play calls
        bool flag = false; // loop for play calls, release for stopMusic
        unsigned id = 0;  // the effect id (returned or passed)
    };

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
    // The call log is the history of the run, not state: it is not visited.
    void visitState(StateArchive& a) override;

    const std::vector<Call>& calls() const { return calls_; }
    // Number of recorded calls of one operation ("playEffect", ...).
    int count(const std::string& op) const;
    void clear() { calls_.clear(); }
    // The last music path started and whether it is playing (not stopped/paused).
    // Resuming brings back only paused music, not stopped music.
    const std::string& currentMusic() const { return music_; }
    bool musicPlaying() const { return musicPlaying_; }

private:
    std::vector<Call> calls_;
    unsigned nextId_ = 1;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    void record(const char* op, const std::string& path, bool flag, unsigned id);
};

// The process audio; a RecordingAudio until the host sets another. Main thread.
Audio& audio();
// Replaces the process audio; null restores a fresh RecordingAudio. The old
// one goes when its last shared_ptr does: keep no reference across the swap.
void setAudio(std::shared_ptr<Audio> a);

} // namespace engine
