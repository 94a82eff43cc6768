/*
 * One counter shared by all holds tracks how many are open; the held_ flag lets each hold lower it
 * only once.
 */
#include "services/banner_hold.h"

#include "platform/advertising.h"

namespace {
int holds = 0;
}  // namespace

BannerHold::BannerHold() {
    ++holds;
    platform::Advertising::getInstance().hideBanner();
}

BannerHold::~BannerHold() {
    release();
}

void BannerHold::release() {
    if (!held_) return;
    held_ = false;
    if (--holds == 0) platform::Advertising::getInstance().showBanner();
}

int BannerHold::openHolds() {
    return holds;
}
