// A small JSON writer for the hosts' one-line answers:
//   JsonWriter j; j.beginObject().key("found").value(true).endObject();
//   j.str() == "{\"found\": true}"
// Commas come by themselves; floats print with up to 9 significant digits
// (whole values without a fraction); NaN and infinities print as null.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view k);
    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(bool b);
    JsonWriter& value(int v) { return value(static_cast<int64_t>(v)); }
    JsonWriter& value(int64_t v);
    JsonWriter& value(uint64_t v);
    JsonWriter& value(double v);
    JsonWriter& value(float v) { return value(static_cast<double>(v)); }
    // A value already written as JSON (an object made by another writer).
    JsonWriter& raw(std::string_view json);

    const std::string& str() const { return out_; }

private:
    void beforeValue();
    std::string out_;
    std::vector<bool> first_; // per open container: nothing written in it yet
    bool afterKey_ = false;
};

} // namespace host
