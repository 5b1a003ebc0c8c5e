// Scene transitions: a scene that shows the old scene going and the new one
// coming, then hands over to the new one.
//
// Order of calls: when the transition starts, the old scene gets
// onExitTransitionStarted and the new one onEnter; when it ends (after its
// duration) the old scene gets onExit and cleanup and the new one
// onEntryTransitionFinished, and the new one becomes the running scene.
// Touches are ignored while a transition runs. If another scene replaces a
// transition before it ends, both of its scenes exit (onExit and cleanup) and
// the transition never completes.
#pragma once

#include "engine/scene/color.h"
#include "engine/scene/scene.h"

namespace engine {

class Transition : public Scene {
public:
    void visitState(StateArchive& a) override;
    const char* kind() const override { return "Transition"; }
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    float duration() const { return duration_; }
    bool isFinished() const { return finished_; }
    // 0..1 through the transition.
    float progress() const;

    // Called by the director when the transition becomes the running scene.
    void setOutScene(Scene* out);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) override;

protected:
    Transition(float duration, Scene* in);
    // Draws the two scenes for progress p; the default draws the in scene.
    virtual void drawTransition(Renderer& r, const AffineTransform& world, float alpha, float p);
    void drawScene(Scene* s, Renderer& r, const AffineTransform& world, float alpha);

private:
    friend class Director; // detaches the in scene on hand-over
    void finish();

    RefPtr<Scene> in_, out_;
    float duration_;
    double elapsed_ = 0;
    bool finished_ = false;
};

// The old scene fades to a colour over the first half, the new one fades in
// from it over the second half.
class FadeTransition : public Transition {
public:
    void visitState(StateArchive& a) override;
    // A null scene gives a log line and null.
    static RefPtr<FadeTransition> create(float duration, Scene* scene, Color3 color = Color3::black());
    template <class T>
    static RefPtr<FadeTransition> create(float duration, const RefPtr<T>& scene, Color3 color = Color3::black()) {
        return create(duration, static_cast<Scene*>(scene.get()), color);
    }
    const char* kind() const override { return "FadeTransition"; }
    FadeTransition(float duration, Scene* in, Color3 color) : Transition(duration, in), color_(color) {}

protected:
    void drawTransition(Renderer& r, const AffineTransform& world, float alpha, float p) override;

private:
    Color3 color_;
};

} // namespace engine
