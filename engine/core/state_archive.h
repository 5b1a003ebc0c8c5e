// Records, restores and prints the play-time state of a tree of objects.
//
// Every class with play-time state overrides Ref::visitState: it calls its
// base class's visitState, then a.field("name", member) for each data member
// it declares, unconditionally and in declaration order. The same visit runs
// in three modes:
//   save  - members are written to a StateRecord;
//   load  - the record is written back into the SAME objects (nothing is
//           made anew), so raw pointers and pointers held by callbacks stay
//           valid;
//   dump  - the record is printed as one line per field with its path, e.g.
//           "objects[3] eCook.x = 120.5"; live members are not touched.
//
// Pointers to Ref objects are recorded as ordinals: the order in which the
// objects are first met from the roots. After the roots, every object met is
// visited once, in ordinal order (a worklist), so an object's own members are
// recorded however many pointers lead to it. Two records made by runs that
// built equivalent objects at different addresses therefore print the same.
//
// Supported member types: arithmetic types, enums, bool, std::string, the
// geometry structs, fixed arrays, std::array, std::vector, std::deque,
// std::list, std::map, std::pair, std::optional, RefPtr<T>, RefArray<T> and
// T* for T derived from Ref, std::function (copied aside, printed as set or
// empty), structs with a member `void visitState(StateArchive&)` (visited as
// part of their owner), other trivially copyable structs (recorded as their
// bytes: give a struct with padding a visitState so only its fields count),
// and raw pointers to non-Ref things (the address is kept: only for data that
// does not change during play). Anything else fails to compile, naming the
// type in UnsupportedStateType<T>.
//
// Visits must not branch on live values: load and dump replay the record with
// the same sequence of fields as save. A mismatch is caught by a marker per
// object and reported by load with a log line.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/ref_array.h"
#include "engine/core/state_record.h"

namespace engine {

template <class T>
struct UnsupportedStateType {
    static_assert(sizeof(T) == 0,
                  "StateArchive::field: this member type is not supported (see state_archive.h)");
};

namespace state_traits {
template <class>
inline constexpr bool isVector = false;
template <class E, class A>
inline constexpr bool isVector<std::vector<E, A>> = true;
template <class>
inline constexpr bool isDeque = false;
template <class E, class A>
inline constexpr bool isDeque<std::deque<E, A>> = true;
template <class>
inline constexpr bool isList = false;
template <class E, class A>
inline constexpr bool isList<std::list<E, A>> = true;
template <class>
inline constexpr bool isMap = false;
template <class K, class V, class C, class A>
inline constexpr bool isMap<std::map<K, V, C, A>> = true;
template <class>
inline constexpr bool isPair = false;
template <class A, class B>
inline constexpr bool isPair<std::pair<A, B>> = true;
template <class>
inline constexpr bool isOptional = false;
template <class E>
inline constexpr bool isOptional<std::optional<E>> = true;
template <class>
inline constexpr bool isStdArray = false;
template <class E, size_t N>
inline constexpr bool isStdArray<std::array<E, N>> = true;
template <class>
inline constexpr bool isRefPtr = false;
template <class E>
inline constexpr bool isRefPtr<RefPtr<E>> = true;
template <class>
inline constexpr bool isRefArray = false;
template <class E>
inline constexpr bool isRefArray<RefArray<E>> = true;
template <class>
inline constexpr bool isOwner = false;
template <class E, class D>
inline constexpr bool isOwner<std::unique_ptr<E, D>> = true;
template <class E>
inline constexpr bool isOwner<std::shared_ptr<E>> = true;
template <class>
inline constexpr bool isFunction = false;
template <class S>
inline constexpr bool isFunction<std::function<S>> = true;

} // namespace state_traits

class StateArchive {
public:
    enum class Mode { Save, Load, Dump };
    using Roots = std::function<void(StateArchive&)>;

    // Records everything reached from `roots`. The record keeps the roots
    // function to replay it.
    static StateRecord save(Roots roots);
    // Writes the record back into the objects it was made from. Values that
    // are overwritten (objects made after the record, old callbacks) are
    // released only once every value is back. Returns false, with a log line,
    // when the record does not match the visits (a visit that branches).
    static bool load(const StateRecord& record);
    // One line per field: "path = value".
    static std::vector<std::string> dump(const StateRecord& record);
    // The first line that differs between two records, as
    // "path: a-value != b-value", or "" when they are the same.
    static std::string firstDifference(const StateRecord& a, const StateRecord& b);

    Mode mode() const { return mode_; }
    bool saving() const { return mode_ == Mode::Save; }
    bool loading() const { return mode_ == Mode::Load; }
    bool dumping() const { return mode_ == Mode::Dump; }

    // Records one member under `name`.
    template <class T>
    void field(const char* name, T& value) {
        if (mode_ == Mode::Dump) {
            size_t mark = path_.size();
            if (!path_.empty() && path_.back() != ' ') path_ += '.';
            path_ += name;
            visitValue(value);
            path_.resize(mark);
        } else {
            visitValue(value);
        }
    }

    // Runs `f` with `name` as the path prefix of the fields it visits (for roots
    // that are not objects: globals, class statics).
    template <class F>
    void group(const char* name, F&& f) {
        if (mode_ == Mode::Dump) {
            size_t mark = path_.size();
            if (!path_.empty() && path_.back() != ' ') path_ += '.';
            path_ += name;
            f();
            path_.resize(mark);
        } else {
            f();
        }
    }

private:
    StateArchive(Mode mode, StateRecord* out, const StateRecord* in)
        : mode_(mode), out_(out), in_(in) {}

    template <class T>
    static constexpr bool hasVisit = requires(T& t, StateArchive& a) { t.visitState(a); };
    template <class T>
    static constexpr bool hasFreeVisit = requires(T& t, StateArchive& a) { visitPlainState(a, t); };

    // ---- dispatch ------------------------------------------------------
    template <class T>
    void visitValue(T& v) {
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_arithmetic_v<U> || std::is_enum_v<U>) {
            scalar(const_cast<U&>(v));
        } else if constexpr (std::is_same_v<U, std::string>) {
            string(v);
        } else if constexpr (std::is_array_v<U>) {
            for (size_t i = 0; i < std::extent_v<U>; ++i) element(i, v[i]);
        } else if constexpr (state_traits::isStdArray<U>) {
            for (size_t i = 0; i < v.size(); ++i) element(i, v[i]);
        } else if constexpr (std::is_same_v<U, std::vector<bool>>) {
            boolVector(v);
        } else if constexpr (state_traits::isVector<U> || state_traits::isDeque<U>) {
            sequence(v);
        } else if constexpr (state_traits::isList<U>) {
            list(v);
        } else if constexpr (state_traits::isMap<U>) {
            map(v);
        } else if constexpr (state_traits::isPair<U>) {
            field("first", v.first);
            field("second", v.second);
        } else if constexpr (state_traits::isOptional<U>) {
            optional(v);
        } else if constexpr (state_traits::isRefPtr<U>) {
            refPtr(v);
        } else if constexpr (state_traits::isRefArray<U>) {
            sequence(v.items_);
        } else if constexpr (state_traits::isOwner<U>) {
            owner(v);
        } else if constexpr (std::is_pointer_v<U>) {
            pointer(v);
        } else if constexpr (state_traits::isFunction<U>) {
            function(v);
        } else if constexpr (hasVisit<U>) {
            v.visitState(*this);
        } else if constexpr (hasFreeVisit<U>) {
            visitPlainState(*this, v);
        } else if constexpr (std::is_trivially_copyable_v<U> && !std::is_polymorphic_v<U>) {
            bytes(v);
        } else {
            UnsupportedStateType<U> unsupported;
            (void)unsupported;
        }
    }

    template <class T>
    void element(size_t i, T& v) {
        if (mode_ == Mode::Dump) {
            size_t mark = path_.size();
            path_ += '[';
            path_ += std::to_string(i);
            path_ += ']';
            visitValue(v);
            path_.resize(mark);
        } else {
            visitValue(v);
        }
    }

    // ---- raw bytes -----------------------------------------------------
    void write(const void* p, size_t n) {
        auto& b = out_->bytes_;
        size_t at = b.size();
        b.resize(at + n);
        std::memcpy(b.data() + at, p, n);
    }
    // Reads n bytes; past the end it reads zeros and marks the load failed.
    void read(void* p, size_t n) {
        const auto& b = in_->bytes_;
        if (pos_ + n > b.size()) {
            std::memset(p, 0, n);
            failed_ = true;
            pos_ = b.size();
            return;
        }
        std::memcpy(p, b.data() + pos_, n);
        pos_ += n;
    }
    uint32_t readCount() {
        uint32_t n = 0;
        read(&n, sizeof n);
        // A count larger than the bytes left cannot be right.
        if (n > in_->bytes_.size() - pos_) {
            failed_ = true;
            return 0;
        }
        return n;
    }
    void writeCount(size_t n) {
        uint32_t c = static_cast<uint32_t>(n);
        write(&c, sizeof c);
    }

    // ---- leaves --------------------------------------------------------
    template <class T>
    void scalar(T& v) {
        if (mode_ == Mode::Save) {
            write(&v, sizeof v);
        } else if (mode_ == Mode::Load) {
            read(&v, sizeof v);
        } else {
            T t{};
            read(&t, sizeof t);
            emit(formatScalar(t));
        }
    }
    template <class T>
    static std::string formatScalar(T t) {
        if constexpr (std::is_same_v<T, bool>) return t ? "true" : "false";
        else if constexpr (std::is_enum_v<T>) return formatScalar(static_cast<std::underlying_type_t<T>>(t));
        else if constexpr (std::is_floating_point_v<T>) return formatFloat(static_cast<double>(t), sizeof(T));
        else if constexpr (std::is_signed_v<T>) return std::to_string(static_cast<long long>(t));
        else return std::to_string(static_cast<unsigned long long>(t));
    }
    static std::string formatFloat(double v, size_t size);

    void string(std::string& s) {
        if (mode_ == Mode::Save) {
            writeCount(s.size());
            write(s.data(), s.size());
        } else {
            uint32_t n = readCount();
            std::string t(n, '\0');
            if (n) read(t.data(), n);
            if (mode_ == Mode::Load) s = std::move(t);
            else emit(quote(t));
        }
    }
    static std::string quote(const std::string& s);

    template <class T>
    void bytes(T& v) {
        if (mode_ == Mode::Save) {
            write(&v, sizeof v);
        } else if (mode_ == Mode::Load) {
            read(&v, sizeof v);
        } else {
            unsigned char t[sizeof(T)];
            read(t, sizeof t);
            emit(hex(t, sizeof t));
        }
    }
    static std::string hex(const unsigned char* p, size_t n);

    // ---- containers ----------------------------------------------------
    template <class C>
    void sequence(C& c) {
        using E = typename C::value_type;
        if (mode_ == Mode::Save) {
            writeCount(c.size());
            if constexpr (state_traits::isVector<C> && std::is_arithmetic_v<E>) {
                if (!c.empty()) write(c.data(), c.size() * sizeof(E));
            } else {
                for (size_t i = 0; i < c.size(); ++i) visitValue(c[i]);
            }
        } else if (mode_ == Mode::Load) {
            uint32_t n = readCount();
            if (n < c.size()) {
                // The dropped tail may hold the last reference to something.
                auto tail = std::make_shared<C>();
                for (size_t i = n; i < c.size(); ++i) tail->push_back(std::move(c[i]));
                retired_.push_back(std::move(tail));
            }
            c.resize(n);
            if constexpr (state_traits::isVector<C> && std::is_arithmetic_v<E>) {
                if (n) read(c.data(), n * sizeof(E));
            } else {
                for (size_t i = 0; i < n; ++i) visitValue(c[i]);
            }
        } else {
            uint32_t n = readCount();
            emit("size " + std::to_string(n));
            for (size_t i = 0; i < n && !failed_; ++i) {
                E t{};
                element(i, t);
            }
        }
    }

    void boolVector(std::vector<bool>& v);

    template <class C>
    void list(C& c) {
        using E = typename C::value_type;
        if (mode_ == Mode::Save) {
            writeCount(c.size());
            for (auto& e : c) visitValue(e);
        } else if (mode_ == Mode::Load) {
            uint32_t n = readCount();
            auto old = std::make_shared<C>(std::move(c));
            retired_.push_back(old);
            c.clear();
            for (size_t i = 0; i < n; ++i) visitValue(c.emplace_back());
        } else {
            uint32_t n = readCount();
            emit("size " + std::to_string(n));
            for (size_t i = 0; i < n && !failed_; ++i) {
                E t{};
                element(i, t);
            }
        }
    }

    template <class M>
    void map(M& m) {
        using K = typename M::key_type;
        using V = typename M::mapped_type;
        if (mode_ == Mode::Save) {
            writeCount(m.size());
            for (auto& [k, v] : m) {
                K key = k;
                visitValue(key);
                visitValue(v);
            }
        } else if (mode_ == Mode::Load) {
            uint32_t n = readCount();
            auto old = std::make_shared<M>(std::move(m));
            retired_.push_back(old);
            m.clear();
            for (size_t i = 0; i < n; ++i) {
                K key{};
                visitValue(key);
                visitValue(m[key]);
            }
        } else {
            uint32_t n = readCount();
            emit("size " + std::to_string(n));
            for (size_t i = 0; i < n && !failed_; ++i) {
                K key{};
                V value{};
                element(i, key);
                size_t mark = path_.size();
                path_ += "[" + std::to_string(i) + "].value";
                visitValue(value);
                path_.resize(mark);
            }
        }
    }

    template <class O>
    void optional(O& o) {
        using E = typename O::value_type;
        bool has = mode_ == Mode::Save && o.has_value();
        scalarQuiet(has);
        if (mode_ == Mode::Save) {
            if (has) visitValue(*o);
        } else if (mode_ == Mode::Load) {
            if (!has) {
                if (o) retired_.push_back(std::make_shared<E>(std::move(*o)));
                o.reset();
            } else {
                if (!o) o.emplace();
                visitValue(*o);
            }
        } else {
            if (!has) {
                emit("none");
            } else {
                E t{};
                visitValue(t);
            }
        }
    }

    // A flag written and read without a dump line of its own.
    void scalarQuiet(bool& b) {
        if (mode_ == Mode::Save) write(&b, sizeof b);
        else read(&b, sizeof b);
    }

    // ---- pointers and callbacks ---------------------------------------
    static constexpr uint32_t kNull = 0xffffffffu;

    uint32_t track(Ref* r);
    Ref* objectAt(uint32_t ordinal);
    void emitOrdinal(uint32_t ordinal);

    template <class T>
    void refPtr(RefPtr<T>& p) {
        static_assert(std::is_base_of_v<Ref, T>, "RefPtr of a type not derived from Ref");
        if (mode_ == Mode::Save) {
            uint32_t o = track(p.get());
            write(&o, sizeof o);
        } else {
            uint32_t o = kNull;
            read(&o, sizeof o);
            if (mode_ == Mode::Dump) {
                emitOrdinal(o);
                return;
            }
            T* target = static_cast<T*>(objectAt(o));
            if (p.get() != target) {
                if (p) retiredRefs_.emplace_back(p.get());
                p.reset(target);
            }
        }
    }

    // unique_ptr / shared_ptr of a non-Ref type: the pointee is recorded as part
    // of the owner; a load keeps the existing pointee and makes one if needed.
    template <class O>
    void owner(O& p) {
        using E = typename O::element_type;
        static_assert(!std::is_base_of_v<Ref, E>, "Ref objects are held by RefPtr");
        bool has = mode_ == Mode::Save && p != nullptr;
        scalarQuiet(has);
        if (mode_ == Mode::Save) {
            if (has) visitValue(*p);
        } else if (mode_ == Mode::Load) {
            if (!has) {
                if (p) retired_.push_back(std::shared_ptr<E>(std::move(p)));
                p = nullptr;
            } else {
                if (!p) p = O(new E());
                visitValue(*p);
            }
        } else if (!has) {
            emit("none");
        } else {
            E t{};
            visitValue(t);
        }
    }

    template <class P>
    void pointer(P& p) {
        using T = std::remove_cv_t<std::remove_pointer_t<P>>;
        if constexpr (std::is_base_of_v<Ref, T>) {
            if (mode_ == Mode::Save) {
                uint32_t o = track(const_cast<T*>(p));
                write(&o, sizeof o);
            } else {
                uint32_t o = kNull;
                read(&o, sizeof o);
                if (mode_ == Mode::Dump) emitOrdinal(o);
                else p = static_cast<T*>(objectAt(o));
            }
        } else if constexpr (std::is_polymorphic_v<T>) {
            // An interface pointer (a touch handler): an ordinal when the
            // object is also a Ref, else its address.
            Ref* r = nullptr;
            uintptr_t at = 0;
            uint32_t o = kNull;
            if (mode_ == Mode::Save) {
                r = p ? dynamic_cast<Ref*>(const_cast<T*>(p)) : nullptr;
                o = track(r);
                at = r ? 0 : reinterpret_cast<uintptr_t>(p);
                write(&o, sizeof o);
                write(&at, sizeof at);
            } else {
                read(&o, sizeof o);
                read(&at, sizeof at);
                if (mode_ == Mode::Dump) {
                    if (o != kNull) emitOrdinal(o);
                    else emit(at ? "address " + hex(reinterpret_cast<const unsigned char*>(&at), sizeof at) : "null");
                } else if (o != kNull) {
                    p = dynamic_cast<T*>(objectAt(o));
                } else {
                    p = reinterpret_cast<P>(at);
                }
            }
        } else {
            // Address of data that does not change during play.
            uintptr_t at = reinterpret_cast<uintptr_t>(p);
            if (mode_ == Mode::Save) {
                write(&at, sizeof at);
            } else {
                read(&at, sizeof at);
                if (mode_ == Mode::Load) p = reinterpret_cast<P>(at);
                else emit(at ? "address " + hex(reinterpret_cast<const unsigned char*>(&at), sizeof at) : "null");
            }
        }
    }

    template <class S>
    void function(std::function<S>& f) {
        int32_t index = -1;
        if (mode_ == Mode::Save) {
            if (f) {
                index = static_cast<int32_t>(out_->functions_.size());
                out_->functions_.emplace_back(f);
            }
            write(&index, sizeof index);
            return;
        }
        read(&index, sizeof index);
        if (mode_ == Mode::Dump) {
            emit(index < 0 ? "empty" : "set");
            return;
        }
        // The old callback may hold the last reference to an object.
        if (f) retired_.push_back(std::make_shared<std::function<S>>(std::move(f)));
        f = nullptr;
        if (index < 0) return;
        if (static_cast<size_t>(index) >= in_->functions_.size()) {
            failed_ = true;
            return;
        }
        if (auto* stored = std::any_cast<std::function<S>>(&in_->functions_[static_cast<size_t>(index)]))
            f = *stored;
        else
            failed_ = true;
    }

    void emit(const std::string& value);
    void visitObjects();

    Mode mode_;
    StateRecord* out_;
    const StateRecord* in_;
    size_t pos_ = 0;
    bool failed_ = false;
    std::unordered_map<const Ref*, uint32_t> ordinals_;
    // Values overwritten during a load, released when it ends.
    std::vector<std::shared_ptr<void>> retired_;
    std::vector<RefPtr<Ref>> retiredRefs_;
    // Dump mode: the path of the field being printed, and the lines.
    std::string path_;
    std::vector<std::string>* lines_ = nullptr;
};

// ---- geometry ----------------------------------------------------------
inline void visitPlainState(StateArchive& a, Vec2& v) {
    a.field("x", v.x);
    a.field("y", v.y);
}
inline void visitPlainState(StateArchive& a, Size& v) {
    a.field("width", v.width);
    a.field("height", v.height);
}
inline void visitPlainState(StateArchive& a, Rect& v) {
    a.field("origin", v.origin);
    a.field("size", v.size);
}
inline void visitPlainState(StateArchive& a, AffineTransform& v) {
    a.field("a", v.a);
    a.field("b", v.b);
    a.field("c", v.c);
    a.field("d", v.d);
    a.field("tx", v.tx);
    a.field("ty", v.ty);
}

} // namespace engine
