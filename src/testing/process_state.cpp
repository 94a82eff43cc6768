#include "testing/process_state.h"

#include "battle/battle_units.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "data/game_control.h"
#include "final_stage/final_stage_unit.h"
#include "platform/advertising.h"
#include "platform/device.h"
#include "platform/offer_wall.h"
#include "platform/url_opener.h"
#include "services/audio_manager.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/clock.h"
#include "services/engine/core/director.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/text/bitmap_font.h"
#include "services/engine/text/font_face.h"
#include "services/engine/text/font_resolver.h"
#include "services/engine/text/text_layout_cache.h"
#include "services/language_manager.h"

namespace velmora_testing {

void resetProcessState() {
    // The battle's lists first: their units are nodes that let go of the engine as they go.
    clearBattleUnits();
    FinalStageUnit::clearLists();
    // The kinds read from the rules files and the prices a glove charge lowered.
    Zonbie::parameters.clear();
    FinalStageUnit::parameters.clear();
    Student::cost_multiplier = 1.0f;
    FinalStageUnit::cost_multiplier = 1.0f;
    // Scenes next: their nodes may still call into the services below while they go.
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    // The game's services, then what they stand on.
    GameControl::destroyInstance();
    AudioManager::destroyInstance();
    LanguageManager::destroyInstance();
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::ShaderProgramCache::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::FontResolver::getInstance().reset();
    engine::TextLayoutCache::shared().clear();
    engine::FontFace::clearCache();
    engine::BitmapFont::clearCache();
    engine::Clock::getInstance().useSystemTime();
    platform::Advertising::reset();
    platform::OfferWall::reset();
    platform::UrlOpener::reset();
    platform::Device::reset();
}

}  // namespace velmora_testing
