// A picture known by path and size. The size is read from the file's header,
// so it is known without a GPU; a drawing backend attaches its own handle.
#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class Texture : public Ref {
public:
    Texture(std::string path, Size pixelSize) : path_(std::move(path)), size_(pixelSize) {}

    const std::string& path() const { return path_; }
    Size size() const { return size_; }

    // Backend data (decoded pixels, a GPU texture). Owned by the texture;
    // null in headless runs until a backend asks for it.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    BackendData* backendData() const { return backend_.get(); }
    void setBackendData(std::unique_ptr<BackendData> d) { backend_ = std::move(d); }

private:
    std::string path_;
    Size size_;
    std::unique_ptr<BackendData> backend_;
};

} // namespace engine
