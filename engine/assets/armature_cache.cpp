/*
 * Loads armature files into a map keyed by file name, either at once or on a detached thread. Both
 * ways share readArmature, which reports failure through an error text so that the logging can
 * happen on the main thread. The threaded load hands its result over by posting tasks to the main
 * queue, and only those tasks touch the map and the textures.
 */
#include "engine/assets/armature_cache.h"

#include <memory>
#include <thread>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"
#include "engine/core/task_queue.h"

namespace engine {
namespace {

RefPtr<ArmatureData> readArmature(const std::string& file, std::string* error) {
    auto text = files().readText(file);
    if (!text) {
        *error = file + ": no such armature file";
        return nullptr;
    }
    return ArmatureData::parse(*text, file, error);
}

} // namespace

bool ArmatureCache::addArmatureFile(const std::string& file) {
    std::string error;
    RefPtr<ArmatureData> data = readArmature(file, &error);
    if (!data) {
        log::warn("armature: %s", error.c_str());
        return false;
    }
    add(file, data);
    return true;
}

void ArmatureCache::addArmatureFileAsync(const std::string& file, Progress progress) {
    auto report = std::make_shared<Progress>(std::move(progress));
    // Called before the thread starts; both ways out of the thread call endBackgroundWork after
    // posting their result.
    mainQueue().beginBackgroundWork();
    std::thread([this, file, report] {
        // The data is built here and first shared with the main thread
        // through the queue; nothing else of the engine is touched.
        // The reference count is not atomic: the data changes hands inside a
        // shared holder and only the main thread copies the RefPtr after.
        auto error = std::make_shared<std::string>();
        auto held = std::make_shared<RefPtr<ArmatureData>>(readArmature(file, error.get()));
        if (!*held) {
            mainQueue().post([error, report] {
                log::warn("armature: %s", error->c_str());
                if (*report) (*report)(1.0f);
            });
            mainQueue().endBackgroundWork();
            return;
        }
        mainQueue().post([this, file, held, report] {
            RefPtr<ArmatureData> data = *held;
            // Emptied here because the loading thread may be the last to let go of the holder; it
            // then has no reference count left to change.
            held->reset();
            add(file, data);
            const size_t n = data->pictures().size();
            for (size_t i = 0; i < n; ++i) {
                // With 4 pictures the callback hears 0.25, 0.5, 0.75 and 1. A picture that fails
                // to load still counts. The captured data stays alive even if the cache is cleared
                // between tasks.
                mainQueue().post([data, i, n, report] {
                    textures().get(data->pictures()[i]);
                    if (*report) (*report)(static_cast<float>(i + 1) / static_cast<float>(n));
                });
            }
        });
        mainQueue().endBackgroundWork();
    }).detach();
}

ArmatureData* ArmatureCache::find(const std::string& fileOrName) const {
    auto it = byFile_.find(fileOrName);
    if (it != byFile_.end()) return it->second.get();
    // An exact file name wins; after that the first match in file-name order is taken. The
    // returned pointer is not an extra reference.
    for (const auto& [file, data] : byFile_)
        if (data->name() == fileOrName) return data.get();
    return nullptr;
}

void ArmatureCache::add(const std::string& file, RefPtr<ArmatureData> data) {
    if (data) byFile_[file] = std::move(data);
}

ArmatureCache& armatures() {
    static ArmatureCache cache;
    return cache;
}

} // namespace engine
