/*
 * Asks the store for a problem after each frame until there is one, then builds a single banner
 * and carries it from scene to scene while a counter runs down. shown_ stays true from then on, so
 * later problems are neither asked for nor reported. A null banner_ with shown_ set means the
 * display is over.
 */
#include "app/desktop/save_warning.h"

#include <string>

#include "engine/director/director.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/label.h"
#include "game/store/save_status.h"

namespace desktop {
namespace {

constexpr float kBannerHeight = 72;
constexpr int kBannerZ = 100000; // above every overlay

engine::RefPtr<engine::Node> makeBanner(const store::SaveProblem& problem) {
    engine::Size window = engine::director().windowSize();
    auto banner = engine::ColorLayer::create(engine::Color4(40, 0, 0, 210), window.width, kBannerHeight);
    banner->setName(SaveWarning::kBannerName);
    banner->setPosition(0, window.height - kBannerHeight);
    auto line1 = engine::Label::create("Progress cannot be saved: " + problem.cause, "", 20);
    line1->setPosition(window.width / 2, kBannerHeight * 0.68f);
    banner->addChild(line1);
    auto line2 = engine::Label::create("It would go to " + problem.path, "", 16);
    line2->setPosition(window.width / 2, kBannerHeight * 0.28f);
    banner->addChild(line2);
    return banner;
}

} // namespace

SaveWarning::~SaveWarning() {
    if (banner_) banner_->removeFromParent();
}

void SaveWarning::afterFrame() {
    if (!shown_) {
        std::optional<store::SaveProblem> problem = store::firstSaveProblem();
        if (!problem) return;
        shown_ = true;
        framesLeft_ = kShowFrames;
        banner_ = makeBanner(*problem);
        std::fprintf(out_, "tovel: progress cannot be saved to %s: %s\n", problem->path.c_str(),
                     problem->cause.c_str());
        std::fflush(out_);
    }
    if (!banner_) return;
    // Tested before the count goes down: the call that makes the banner leaves 599, the 600th
    // leaves 0, and the 601st takes the banner away.
    if (framesLeft_ == 0) {
        banner_->removeFromParent();
        banner_ = nullptr;
        return;
    }
    --framesLeft_;
    engine::Scene* scene = engine::director().runningScene();
    // True on the first frame and after a scene change. banner_ holds its own reference, which
    // keeps the node alive between leaving one parent and joining the next.
    if (scene && banner_->parent() != scene) {
        banner_->removeFromParent();
        scene->addChild(banner_, kBannerZ);
    }
}

} // namespace desktop
