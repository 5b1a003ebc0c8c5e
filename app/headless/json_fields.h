// Reads the scalar members at the top level of one JSON object (numbers,
// true, false, null, strings), enough to read a run's answer. Nested
// objects and arrays are skipped. Malformed text gives no members.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace headless {

class JsonFields {
public:
    explicit JsonFields(std::string_view json);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // The member's text as written ("1", "true", a string's contents).
    std::string text(const std::string& key) const;
    // A number (0 when absent or not a number; true counts 1).
    long long number(const std::string& key) const;
    // true, or a number other than 0.
    bool truthy(const std::string& key) const;

private:
    std::map<std::string, std::string> values_;
};

} // namespace headless
