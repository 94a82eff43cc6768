/*
 * Keeps lists of the web addresses and mails it was asked to open, in order, and opens nothing.
 */
#include "platform/url_opener.h"

#include "services/engine/core/log.h"

namespace platform {

bool UrlOpener::openUrl(const std::string& url) {
    if (url.empty()) {
        engine::log("UrlOpener: there is no address to open");
        return false;
    }
    urls_.push_back(url);
    return true;
}

bool UrlOpener::openMail(const std::string& address, const std::string& subject, const std::string& body) {
    // Only the address is required; subject and body may be empty.
    if (address.empty()) {
        engine::log("UrlOpener: a mail needs an address");
        return false;
    }
    mails_.push_back({address, subject, body});
    return true;
}

}  // namespace platform
