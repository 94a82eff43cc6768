#include "testing/process_state.h"

#include "platform/advertising.h"
#include "platform/device.h"
#include "platform/offer_wall.h"
#include "platform/url_opener.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/clock.h"
#include "services/engine/core/director.h"
#include "services/engine/core/ref.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/text/font_resolver.h"
#include "services/engine/text/text_layout_cache.h"

namespace velmora_testing {

void resetProcessState() {
    // Scenes first: their nodes may still call into the services below while they go.
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    engine::AudioEngine::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::FontResolver::getInstance().reset();
    engine::Clock::getInstance().useSystemTime();
    platform::Advertising::reset();
    platform::OfferWall::reset();
    platform::UrlOpener::reset();
    platform::Device::reset();
}

}  // namespace velmora_testing
