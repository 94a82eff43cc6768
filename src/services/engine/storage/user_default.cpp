#include "services/engine/storage/user_default.h"

#include <utility>

#include "services/engine/storage/file_utils.h"

namespace engine {
namespace {

const char kFileName[] = "UserDefault.plist";

}  // namespace

void UserDefault::load() {
    if (loaded_) return;
    loaded_ = true;
    FileUtils* files = FileUtils::getInstance();
    path_ = files->getWritablePath() + kFileName;
    // Looked up by full path: a settings file in the asset folders must not stand in for the player's.
    if (files->isFileExist(path_)) values_ = files->getValueMapFromFile(path_);
}

const std::string& UserDefault::getFilePath() {
    load();
    return path_;
}

const Value* UserDefault::find(const std::string& key) {
    load();
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void UserDefault::store(const std::string& key, Value value) {
    load();
    values_[key] = std::move(value);
    save();
}

void UserDefault::save() const {
    FileUtils::getInstance()->writeValueMapToFile(values_, path_);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* value = find(key);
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
    if (values_.erase(key) > 0) save();
}

}  // namespace engine
