// A request body of key=value pairs joined by "&", in the order added. Values
// are percent-encoded (every byte but A-Z a-z 0-9 - _ . ~), so a value that
// holds "&" or "=" stays one value; plain alphanumeric values go out as they
// are. Keys are the client's own literals and are written unchanged.
#pragma once

#include <string>

class QVForm {
public:
    QVForm& add(const std::string& key, const std::string& value);
    const std::string& text() const { return text_; }

    static std::string encode(const std::string& value);

private:
    std::string text_;
};
