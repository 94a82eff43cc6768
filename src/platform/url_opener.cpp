#include "platform/url_opener.h"

#include "services/engine/core/log.h"

namespace platform {

namespace {

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool UrlOpener::openUrl(const std::string& url) {
    if (!startsWith(url, "http://") && !startsWith(url, "https://") && !startsWith(url, "mailto:")) {
        engine::log("UrlOpener: refusing to open '%s'; only web and mail addresses are opened", url.c_str());
        return false;
    }
    urls_.push_back(url);
    return true;
}

bool UrlOpener::openMail(const std::string& address, const std::string& subject, const std::string& body) {
    if (address.empty()) {
        engine::log("UrlOpener: a mail needs an address");
        return false;
    }
    mails_.push_back({address, subject, body});
    return true;
}

}  // namespace platform
