/*
 * Advances a 48-bit linear congruential state and cuts each draw from it, while a function-local
 * static owns the process generator, so a reference from random() must not be kept across
 * setRandom.
 */
#include "engine/core/random.h"
#include "engine/core/state_archive.h"

namespace engine {

namespace {
constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;
constexpr uint64_t kA = 0x5DEECE66DULL;
constexpr uint64_t kC = 0xB;
} // namespace

void Rand48::seed(long value) {
    // Only the low 32 bits of the seed count.
    state_ = ((static_cast<uint64_t>(static_cast<uint32_t>(value)) << 16) | 0x330E) & kMask;
}

void Rand48::step() { state_ = (kA * state_ + kC) & kMask; }

long Rand48::next() {
    step();
    // Dropping 17 of 48 bits leaves 31.
    return static_cast<long>(state_ >> 17);
}

double Rand48::nextDouble() {
    step();
    return static_cast<double>(state_) / static_cast<double>(uint64_t(1) << 48);
}

namespace {
std::shared_ptr<Random>& current() {
    static std::shared_ptr<Random> r = std::make_shared<Rand48>(0);
    return r;
}
} // namespace

Random& random() { return *current(); }

void setRandom(std::shared_ptr<Random> r) {
    current() = r ? std::move(r) : std::make_shared<Rand48>(0);
}

void Rand48::visitState(StateArchive& a) { a.field("state", state_); }

} // namespace engine
