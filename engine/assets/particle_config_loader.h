// Particle effects from plists: the common keys (maxParticles, duration,
// particleLifespan, angle, speed, gravityx/y, start and finish colours and
// sizes with their variances, sourcePositionVariancex/y, textureFileName,
// blendFuncDestination) read into a ParticleConfig. Radius-mode emitters
// are read as gravity-mode ones with a log line.
#pragma once

#include <optional>
#include <string>

#include "engine/assets/plist.h"
#include "engine/scene/particle_system.h"

namespace engine {

// The configuration of a particle plist; nullopt and one log line when the
// file is missing or is not a particle dictionary. The texture is named
// relative to the plist and resolved through the texture cache.
std::optional<ParticleConfig> loadParticleConfig(const std::string& plist);
// The same from a parsed plist; plistName resolves the texture name.
std::optional<ParticleConfig> particleConfigFromPlist(const PlistValue& root, const std::string& plistName);

} // namespace engine
