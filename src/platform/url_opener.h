#pragma once
// Stand-in for the platform's web page and mail composer: it records what would have been opened.

#include <string>
#include <vector>

#include "platform/singleton.h"

namespace platform {

class UrlOpener : public Singleton<UrlOpener> {
  public:
    struct Mail {
        std::string address, subject, body;
    };

    // Records the address; an empty one is refused.
    bool openUrl(const std::string& url);
    bool openMail(const std::string& address, const std::string& subject, const std::string& body);
    const std::vector<std::string>& getOpenedUrls() const { return urls_; }
    const std::vector<Mail>& getMails() const { return mails_; }

  private:
    std::vector<std::string> urls_;
    std::vector<Mail> mails_;
};

}  // namespace platform
