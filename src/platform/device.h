#pragma once
// Stand-in for what the device says about its user: the language code (ISO 639-1, e.g. "en", "ja",
// "zh", "es") and the region (ISO 3166, e.g. "TW", "HK"). Defaults come from the LANG of the process
// when it names one, else English; tests and the runner set them.

#include <string>

#include "platform/singleton.h"

namespace platform {

class Device : public Singleton<Device> {
  public:
    const std::string& getLanguageCode() const { return language_; }
    const std::string& getRegion() const { return region_; }
    void setLanguageCode(const std::string& code) { language_ = code; }
    void setRegion(const std::string& region) { region_ = region; }

  private:
    friend class engine::Singleton<Device>;
    Device();
    std::string language_;
    std::string region_;
};

}  // namespace platform
