/*
 * Keeps the settings in a map in memory and mirrors it to a property list. Getters reach the map
 * through find() and setters through store(); both call load() first, which reads the file at most
 * once per instance. Each change ends in save(), which hands over the whole map, unless load()
 * found a file it could not read and set writesRefused_.
 */
#include "services/engine/storage/user_default.h"

#include <utility>

#include "services/engine/core/log.h"
#include "services/engine/storage/file_utils.h"

namespace engine {
namespace {

const char kFileName[] = "UserDefault.plist";

}  // namespace

void UserDefault::load() {
    if (loaded_) return;
    // Set before the read, so a missing or unreadable file is not tried again on every access;
    // from here on values_ is the truth.
    loaded_ = true;
    FileUtils* files = FileUtils::getInstance();
    path_ = files->getWritablePath() + kFileName;
    // Read by full path: a settings file in the asset folders must not stand in for the player's.
    std::string reason;
    Value root;
    switch (files->readPropertyList(path_, Value::Type::MAP, root, nullptr, &reason)) {
        case PlistRead::ABSENT:
            // Nothing is stored yet: values_ stays empty and writes stay allowed, so the first
            // change writes the file.
            return;
        case PlistRead::UNREADABLE:
            log("UserDefault: '%s' cannot be read (%s); it is left as it is and settings are kept in memory "
                "only",
                path_.c_str(), reason.c_str());
            writesRefused_ = true;
            return;
        case PlistRead::READ:
            values_ = std::move(root.asValueMap());
            return;
        case PlistRead::NOT_A_PLIST:
        case PlistRead::OTHER_ROOT:
            log("UserDefault: '%s' is not a valid settings file; starting empty, the next change replaces it",
                path_.c_str());
            return;
    }
}

const std::string& UserDefault::getFilePath() {
    load();
    return path_;
}

// The pointer leads into values_ itself, so use it before the key is stored again or erased; the
// getters convert it at once.
const Value* UserDefault::find(const std::string& key) {
    load();
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void UserDefault::store(const std::string& key, Value value) {
    // Without this, a setter called first would save a map holding only its own key over all the
    // settings in the file.
    load();
    values_[key] = std::move(value);
    save();
}

void UserDefault::save() {
    if (writesRefused_) {
        if (!refusalLogged_) {
            log("UserDefault: settings are not written to '%s': it could not be read and is not overwritten",
                path_.c_str());
            refusalLogged_ = true;
        }
        return;
    }
    FileUtils::getInstance()->writeValueMapToFile(values_, path_);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* value = find(key);
    // The pointer tells an absent key from a stored false, so the default applies only when there
    // is no entry.
    return value ? value->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* value = find(key);
    return value ? value->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const Value* value = find(key);
    return value ? value->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const Value* value = find(key);
    return value ? value->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* value = find(key);
    return value ? value->asString() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, Value(value));
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, Value(value));
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    store(key, Value(value));
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    store(key, Value(value));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, Value(value));
}

bool UserDefault::hasKey(const std::string& key) {
    return find(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    load();
    // erase returns how many entries went, 0 or 1 here, so deleting an unknown key costs no file
    // write.
    if (values_.erase(key) > 0) save();
}

}  // namespace engine
