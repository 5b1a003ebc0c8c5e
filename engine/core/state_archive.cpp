/*
 * Runs the roots function and then a worklist over the objects it met, writing, reading or
 * printing a single byte stream. While saving, track numbers new objects and extends the very list
 * visitObjects is walking; load and dump follow the saved list and stay in step only if the visits
 * ask for the same fields. A short read, an impossible count or a wrong marker sets failed_, which
 * ends the walk and is reported by load and dump. Comparison works on the dumped text, not on the
 * raw bytes.
 */
#include "engine/core/state_archive.h"

#include <cstdio>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#include <cstdlib>
#endif

#include "engine/core/log.h"

namespace engine {

namespace {

std::string typeName(const Ref& r) {
    const char* raw = typeid(r).name();
#if defined(__GNUG__)
    int status = 0;
    // The demangled name is allocated with malloc, hence the free below; if demangling fails, the
    // raw name is used.
    char* clean = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    if (status == 0 && clean) {
        std::string s = clean;
        std::free(clean);
        return s;
    }
#endif
    return raw;
}

} // namespace

StateRecord StateArchive::save(Roots roots) {
    StateRecord record;
    record.roots_ = std::move(roots);
    StateArchive a(Mode::Save, &record, nullptr);
    a.ordinals_.reserve(1024);
    if (record.roots_) record.roots_(a);
    a.visitObjects();
    return record;
}

// There is no rollback: after a false result the objects keep whatever values were already written
// into them.
bool StateArchive::load(const StateRecord& record) {
    StateArchive a(Mode::Load, nullptr, &record);
    if (record.roots_) record.roots_(a);
    a.visitObjects();
    // Bytes left over are a mismatch too, even though each single read succeeded.
    if (!a.failed_ && a.pos_ != record.bytes_.size()) a.failed_ = true;
    if (a.failed_)
        log::error("state: record does not match the objects' visits (read %zu of %zu bytes)", a.pos_,
                   record.bytes_.size());
    // Everything is back: now the values that were overwritten may go.
    a.retired_.clear();
    a.retiredRefs_.clear();
    return !a.failed_;
}

std::vector<std::string> StateArchive::dump(const StateRecord& record) {
    std::vector<std::string> lines;
    StateArchive a(Mode::Dump, nullptr, &record);
    a.lines_ = &lines;
    if (record.roots_) record.roots_(a);
    a.visitObjects();
    if (a.failed_) lines.push_back("(record does not match the objects' visits)");
    return lines;
}

std::string StateArchive::firstDifference(const StateRecord& a, const StateRecord& b) {
    std::vector<std::string> la = dump(a), lb = dump(b);
    size_t n = std::min(la.size(), lb.size());
    for (size_t i = 0; i < n; ++i) {
        if (la[i] == lb[i]) continue;
        // If both lines have the same path it is printed once: "objects[3] eCook.x = 120.5"
        // against 121 gives "objects[3] eCook.x: 120.5 != 121".
        size_t ea = la[i].find(" = "), eb = lb[i].find(" = ");
        if (ea != std::string::npos && ea == eb && la[i].compare(0, ea, lb[i], 0, eb) == 0)
            return la[i].substr(0, ea) + ": " + la[i].substr(ea + 3) + " != " + lb[i].substr(eb + 3);
        return "a: " + la[i] + " | b: " + lb[i];
    }
    if (la.size() > n) return "only in a: " + la[n];
    if (lb.size() > n) return "only in b: " + lb[n];
    return "";
}

uint32_t StateArchive::track(Ref* r) {
    if (!r) return kNull;
    // The next ordinal is the list's current size, so the push below must follow at once to keep
    // map and list in step. An object met again keeps its first ordinal.
    auto [it, added] = ordinals_.try_emplace(r, static_cast<uint32_t>(out_->objects_.size()));
    if (added) {
        out_->objects_.push_back(r);
        // A count of zero means no RefPtr owns the object; taking and dropping a reference would
        // delete it, so it is not kept.
        if (r->refCount() > 0) out_->kept_.emplace_back(r);
    }
    return it->second;
}

Ref* StateArchive::objectAt(uint32_t ordinal) {
    if (ordinal == kNull) return nullptr;
    if (ordinal >= in_->objects_.size()) {
        failed_ = true;
        return nullptr;
    }
    return in_->objects_[ordinal];
}

void StateArchive::emitOrdinal(uint32_t ordinal) {
    emit(ordinal == kNull ? "null" : "#" + std::to_string(ordinal));
}

void StateArchive::emit(const std::string& value) {
    if (!lines_) return;
    std::string line;
    line.reserve(path_.size() + 3 + value.size());
    line += path_;
    line += " = ";
    line += value;
    lines_->push_back(std::move(line));
}

// Each object's members after the roots, in ordinal order. Saving may add
// objects while the loop runs; load and dump replay the recorded list.
void StateArchive::visitObjects() {
    for (uint32_t i = 0;; ++i) {
        const std::vector<Ref*>& objects = mode_ == Mode::Save ? out_->objects_ : in_->objects_;
        if (i >= objects.size() || failed_) break;
        // The pointer is copied out before the visit, because tracking new objects can reallocate
        // the list. The size is checked afresh on each turn for the same reason.
        Ref* r = objects[i];
        // The marker ties each object to its place in the stream. If the previous visit read too
        // few or too many bytes, other data turns up here and the mismatch is noticed at this
        // boundary.
        uint32_t marker = i;
        if (mode_ == Mode::Save) {
            write(&marker, sizeof marker);
        } else {
            read(&marker, sizeof marker);
            if (marker != i) {
                failed_ = true;
                break;
            }
        }
        if (mode_ == Mode::Dump) path_ = "objects[" + std::to_string(i) + "] " + typeName(*r);
        r->visitState(*this);
        if (mode_ == Mode::Dump) path_.clear();
    }
}

// std::vector<bool> packs its elements and cannot hand out a bool&, so the generic sequence code
// does not fit; each flag takes a whole byte in the record.
void StateArchive::boolVector(std::vector<bool>& v) {
    if (mode_ == Mode::Save) {
        writeCount(v.size());
        for (bool b : v) {
            uint8_t c = b ? 1 : 0;
            write(&c, 1);
        }
        return;
    }
    uint32_t n = readCount();
    if (mode_ == Mode::Load) v.assign(n, false);
    else emit("size " + std::to_string(n));
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t c = 0;
        read(&c, 1);
        if (mode_ == Mode::Load) {
            v[i] = c != 0;
        } else {
            size_t mark = path_.size();
            path_ += "[" + std::to_string(i) + "]";
            emit(c ? "true" : "false");
            path_.resize(mark);
        }
    }
}

std::string StateArchive::formatFloat(double v, size_t size) {
    char buf[40];
    // Nine digits for float and seventeen for double are enough to tell any two different finite
    // values apart, so a tiny change still shows up in a comparison of dumps.
    std::snprintf(buf, sizeof buf, size == sizeof(float) ? "%.9g" : "%.17g", v);
    return buf;
}

// Control characters are escaped to keep a value on one dump line: a newline becomes \x0a. Bytes
// from 0x80 up pass unchanged, since the unsigned cast stops them from comparing as negative.
std::string StateArchive::quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// Bytes are printed in memory order, high digit first within each, so 0x2f gives "2f" and a
// multi-byte value reads in the machine's byte order.
std::string StateArchive::hex(const unsigned char* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

} // namespace engine
