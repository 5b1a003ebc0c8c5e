// Random numbers. Game code draws only through engine::random(). The
// generator reproduces the POSIX 48-bit sequence of srand48/lrand48, so a seed
// gives the same game everywhere.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class StateArchive;

class Random {
public:
    virtual ~Random() = default;
    virtual void seed(long value) = 0;  // as srand48
    virtual long next() = 0;            // as lrand48: 0 .. 2^31-1
    virtual double nextDouble() = 0;    // as drand48: [0, 1)
    // The generator's state, for snapshots of a running game.
    virtual void visitState(StateArchive& a) {}
};

class Rand48 : public Random {
public:
    explicit Rand48(long s = 0) { seed(s); }
    void seed(long value) override;
    long next() override;
    double nextDouble() override;
    void visitState(StateArchive& a) override;

private:
    uint64_t state_ = 0;
    void step();
};

Random& random();
// Replaces the process generator; null restores a fresh Rand48 seeded with 0.
void setRandom(std::shared_ptr<Random> r);

} // namespace engine
