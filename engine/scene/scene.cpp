/*
 * Sizes each scene from the director's window as it is constructed.
 */
#include "engine/scene/scene.h"

#include "engine/director/director.h"

namespace engine {

RefPtr<Scene> Scene::create() { return make<Scene>(); }

Scene::Scene() { setContentSize(director().windowSize()); }

} // namespace engine
