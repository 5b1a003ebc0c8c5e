// The recorded play-time state of a set of objects, made by
// StateArchive::save and put back by StateArchive::load. A record is a
// value: it can be copied, kept and loaded any number of times.
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class StateArchive;

class StateRecord {
public:
    bool empty() const { return bytes_.empty() && objects_.empty(); }
    // Size of the recorded values and how many objects were reached from the roots.
    size_t byteSize() const { return bytes_.size(); }
    size_t objectCount() const { return objects_.size(); }

private:
    friend class StateArchive;

    // Visits the roots; run again by load and dump.
    std::function<void(StateArchive&)> roots_;
    std::vector<unsigned char> bytes_;
    // Every object reached, in order of first encounter; the ordinal of a
    // pointer is its index here.
    std::vector<Ref*> objects_;
    // Strong references to the objects that had owners when recorded, so an
    // object dropped after the record is still there to be put back.
    std::vector<RefPtr<Ref>> kept_;
    // Copies of the callbacks met, each a std::function<...>.
    std::vector<std::any> functions_;
};

} // namespace engine
