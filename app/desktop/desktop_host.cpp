/*
 * Runs the game in a window: it opens the screen, sets up services, launches the game or falls
 * back to a demo scene, then loops until quit and takes everything down. A pass of the loop turns
 * SDL events into input or lifecycle changes, ticks the director, presents the picture and sleeps
 * out the frame. Recording swaps in a fresh data directory and another clock mode, so that nothing
 * hangs on the moment of recording. The director holds the screen's renderer by plain pointer, so
 * the screen must outlive its use.
 */
#include "app/desktop/desktop_host.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop_screen.h"
#include "app/desktop/input_route.h"
#include "app/desktop/quit_dialog.h"
#include "app/desktop/save_warning.h"
#include "app/host/demo_scene.h"
#include "app/host/host_setup.h"
#include "app/host/statistics_host.h"
#include "app/host/tap_script.h"
#include "engine/backend/sdl/mixer_audio.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/core/clock.h"
#include "engine/director/director.h"
#include "engine/services/audio.h"
#include "engine/services/settings.h"
#include "game/shell/app_delegate.h"
#include "game/shell/app_entry.h"
#include "game/shell/java.h"
#include "game/online/qv_game.h"

namespace desktop {
namespace {

using engine::sdl::InputEvent;

// Background and foreground through the delegate, once each way. Coming
// back, a clock that follows the real time catches up with the time spent
// away, as a phone's does (stamina refills while the game is away).
class Lifecycle {
public:
    // False while recording: a clock that jumped by the time spent away would give a run the tap
    // script could not reproduce.
    explicit Lifecycle(bool followRealTime) : followRealTime_(followRealTime) {}
    // Without an application, as when only the demo scene runs, there is no delegate to stop the
    // frames, so the director's animation is stopped directly.
    void background() {
        if (inBackground_) return;
        inBackground_ = true;
        QVGame::gameDidEnterBackground();
        if (AppDelegate* app = application())
            app->applicationDidEnterBackground();
        else
            engine::director().stopAnimation();
    }
    void foreground() {
        if (!inBackground_) return;
        inBackground_ = false;
        // A clock of another type gives null here and is left alone.
        if (auto* virtualClock = dynamic_cast<engine::VirtualClock*>(&engine::clock()); virtualClock && followRealTime_) {
            engine::TimeOfDay now = engine::SystemClock().timeOfDay(), then = virtualClock->timeOfDay();
            // The clock only moves forward. At 100 s and 900000 us it follows a real time of 101 s
            // and 0 us, but stays put for 100 s and 500000 us, so the game never sees time run
            // back.
            if (now.seconds > then.seconds || (now.seconds == then.seconds && now.microseconds > then.microseconds))
                virtualClock->set(now);
        }
        QVGame::gameWillEnterForeground();
        if (AppDelegate* app = application())
            app->applicationWillEnterForeground();
        else
            engine::director().startAnimation();
    }
    bool inBackground() const { return inBackground_; }

private:
    bool followRealTime_;
    bool inBackground_ = false;
};

std::string headlessHint() {
    return std::string("The headless host plays without a window, for example:\n  ") + TOVEL_HEADLESS +
           " run --level 1 --until-decided\n  " + TOVEL_HEADLESS + " --help\n";
}

} // namespace

int runDesktop(DesktopOptions options) {
    host::HostOptions& opts = options.host;
    const bool recording = !options.recordPath.empty();
    std::string why;
    auto screen = DesktopScreen::open(options.renderer, static_cast<int>(opts.window.width),
                                      static_cast<int>(opts.window.height), &why);
    if (!screen) {
        std::fprintf(stderr, "tovel: no display, so no window can open (SDL: %s).\n%s", why.c_str(),
                     headlessHint().c_str());
        return 3;
    }

    // Declared outside the block so that the directory object lives until the function returns,
    // beyond the game that writes into it.
    std::unique_ptr<host::TempDir> freshData;
    if (recording && opts.dataDir.empty()) {
        freshData = std::make_unique<host::TempDir>("tovel-record");
        opts.dataDir = freshData->path();
        std::printf("tovel: recording on a fresh data directory (%s), as tovel-headless replays it\n",
                    opts.dataDir.c_str());
    }
    host::configureServices(opts, recording ? host::ClockMode::Virtual : host::ClockMode::VirtualFromNow);
    engine::director().setRenderer(&screen->renderer());
    auto audio = std::make_shared<engine::sdl::MixerAudio>();
    // The result is not checked: without a sound device the game goes on silently, and the
    // start-up line below says so.
    audio->open();
    engine::setAudio(audio);

    std::unique_ptr<host::TapRecorder> recorder;
    if (recording) {
        char header[160];
        std::snprintf(header, sizeof header, "recorded by tovel: level %d, seed %ld, window %gx%g", opts.level,
                      opts.seed, opts.window.width, opts.window.height);
        recorder = std::make_unique<host::TapRecorder>(options.recordPath, header);
        if (!recorder->ok()) {
            std::fprintf(stderr, "tovel: cannot write %s\n", options.recordPath.c_str());
            return 2;
        }
    }

    // The online client hears of the installation before the start screen
    // reports the player online; nothing is sent while "statistics" is off.
    if (options.statistics >= 0) {
        engine::settings().setInt(host::kStatisticsKey, options.statistics);
        engine::settings().flush();
    }
    host::startStatistics();
    QuitDialog quitDialog;
    quitDialog.install();
    host::GameStart start = host::launchGame(opts);
    // Only a level asked for and not started ends the program. Other outcomes go on, and if they
    // left no scene the demo takes its place.
    if (start == host::GameStart::NoLevelRuntime || start == host::GameStart::LevelFailed) {
        std::fprintf(stderr, "tovel: --level %d: %s\n", opts.level, host::describe(start));
        setHostExitDialog({});
        endApplication();
        engine::director().setRenderer(nullptr);
        return 2;
    }
    // A scene just launched may still be waiting for the first tick as the next scene, so both are
    // asked.
    if (!engine::director().runningScene() && !engine::director().nextScene()) {
        std::printf("tovel: %s yet; showing the engine demo\n", host::describe(start));
        engine::director().runWithScene(host::makeDemoScene());
    }
    std::printf("tovel: %s, %s\n", screen->describe().c_str(),
                audio->isOpen() ? "sound on" : "no sound device (silent)");

    engine::sdl::SdlInput input;
    input.setLetterbox(true); // the screens draw letterboxed
    Lifecycle lifecycle(!recording);
    InputRoute route(recorder.get());
    SaveWarning saveWarning;
    std::vector<InputEvent> events;
    const Uint64 perSecond = SDL_GetPerformanceFrequency();
    bool running = true;
    while (running) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        int ww = 0, wh = 0;
        screen->windowSize(ww, wh);
        // Refreshed in every pass, because the window can be resized and mouse positions are
        // mapped from its size to the game's.
        input.setSizes({static_cast<float>(ww), static_cast<float>(wh)}, engine::director().windowSize());
        SDL_Event e;
        // With a null event SDL leaves what arrived in the queue for the poll below. The wait of
        // at most 100 ms keeps a background window from spinning.
        if (lifecycle.inBackground()) SDL_WaitEventTimeout(nullptr, 100);
        while (SDL_PollEvent(&e)) {
            events.clear();
            input.translate(e, events);
            for (const InputEvent& ev : events) {
                switch (ev.kind) {
                    // This leaves only the switch: events already queued are still handled, and
                    // the loop ends before another tick.
                    case InputEvent::Kind::Quit: running = false; break;
                    case InputEvent::Kind::ToggleFullscreen: screen->toggleFullscreen(); break;
                    case InputEvent::Kind::FocusLost: lifecycle.background(); break;
                    case InputEvent::Kind::FocusGained: lifecycle.foreground(); break;
                    default: route.deliver(ev); break;
                }
            }
        }
        if (quitDialog.quitAsked()) running = false;
        if (!running) break;
        // Skips tick, drawing and the sleep at the end; the wait at the top sets the pace instead.
        if (lifecycle.inBackground()) continue;
        // Counts the director's frames, not passes of the loop, so time in the background does not
        // use up the limit. Tested before the tick, a limit of 3 stops once three frames are done.
        if (options.maxFrames > 0 && engine::director().frameCount() >= static_cast<uint64_t>(options.maxFrames)) break;
        // Presses go in and the drawable's size is set before the tick that uses them; the save
        // check follows the tick, and the picture is shown last.
        route.beforeFrame();
        screen->beforeFrame();
        engine::director().tick();
        saveWarning.afterFrame();
        screen->present();
        const double interval = engine::director().frameInterval();
        // Measured from the top of the pass, so event handling counts as well. With 5 ms spent of
        // 16.67, the delay is 11.67 cut to 11 ms; a frame that ran over gets no delay.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / perSecond;
        if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
    }

    // Detached first, so that ending the application cannot call on the dialog any more.
    setHostExitDialog({});
    if (recorder) std::printf("tovel: wrote %zu events to %s\n", recorder->written(), options.recordPath.c_str());
    endApplication();
    // The director is reset while its renderer is still set; the pointer is cleared afterwards,
    // before the screen is destroyed on return.
    engine::director().reset();
    engine::director().setRenderer(nullptr);
    engine::setAudio(nullptr);
    return 0;
}

} // namespace desktop
