#pragma once
// The persistent settings store: small typed values by key, kept in the property list
// "UserDefault.plist" in the writable folder.
//
// The file is read on first use (so set the writable folder before that) and every change rewrites it
// atomically before the setter returns, so a value survives the process being killed right after. A
// value is read back in the kind asked for with Value's conversions (an integer stored as 1 reads as
// true with getBoolForKey); an absent key gives the caller's default. A file that is not a valid property
// list starts the store empty (logged); it is replaced by the next change. A file that is there but
// cannot be read at all (no permission, an I/O error, a folder in its place) may still hold the
// player's settings: the store starts empty and keeps its changes in memory, never writing over it
// (logged once). When a write fails (logged) the new value stays in memory and the next successful
// write carries it. Main thread only.

#include <string>

#include "services/engine/core/singleton.h"
#include "services/engine/core/value.h"

namespace engine {

class UserDefault : public Singleton<UserDefault> {
  public:
    // destroyInstance() drops the in-memory copy; the next getInstance() reads the file again (tests use it
    // as a restart).

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    // Removes the key (and rewrites the file) when it is there.
    void deleteValueForKey(const std::string& key);

    // The file this store reads and writes.
    const std::string& getFilePath();

  private:
    friend class Singleton<UserDefault>;
    UserDefault() = default;
    void load();
    const Value* find(const std::string& key);
    void store(const std::string& key, Value value);
    void save();

    bool loaded_ = false;
    bool writesRefused_ = false;
    bool refusalLogged_ = false;
    std::string path_;
    ValueMap values_;
};

}  // namespace engine
