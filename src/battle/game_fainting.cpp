// A student fainting: the protagonist's fall freezes the class until the class representative brings him
// back; any other student's costs him health in the later rooms.

#include "battle/game.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/visual_extras.h"
#include "services/audio_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"
#include "services/engine/event/event.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/sprite.h"
#include "services/shader_effects.h"

namespace {

// Handles the event sent when a student faints. For the protagonist it sets frozen, which also
// blocks the toolbar items, and starts a chain: a delay, rescueProtagonist with its dialogue and
// brightening, then finishRescue, whose healing callback lifts the freeze. For the others it
// records the faint for the clear conditions and may damage the protagonist. The damage box
// follows in both cases, limited by game time.
constexpr float kRescueDelay = 1.5f;
constexpr float kRescueTweenSeconds = 2.f;
constexpr float kDamageBoxInterval = 2.f;
constexpr int kLastRoomWithoutPenalty = 12;
constexpr float kFaintPenalty = 0.15f;

}  // namespace

void Game::onStudentDamaged(engine::EventCustom* event) {
    auto* student = static_cast<Student*>(event->getUserData());
    if (!student) return;
    engine::log("Student %s fained.", student->getName().c_str());
    if (student->getName() == "shujinkou") {
        AudioManager::getInstance()->playSoundEffect(SoundEffect::DaisetsuFainted, gameTime);
        frozen = true;
        protagonistFainted = true;
        engine::log("Freezing students");
        setGuestsFrozen(true);
        runAction(engine::Sequence::create({engine::DelayTime::create(kRescueDelay),
                                            engine::CallFunc::create([this] { rescueProtagonist(); })}));
    } else {
        studentFainted = true;
        if (room && room->roomNumber > kLastRoomWithoutPenalty && shujinkou) {
            // The penalty starts with room 13 and is 15% of the protagonist's maximum HP, cut down
            // to a whole number: 90 gives 13.5 and so 13 damage, while a maximum of 6 gives none.
            shujinkou->addDamage(static_cast<int>(kFaintPenalty * shujinkou->getMaxHP()));
        }
    }
    // Keeps faints in quick succession from repeating the box. After one at 10.0, a faint at 11.5
    // shows nothing and one at 12.1 shows it again.
    if (gameTime - lastDamageBoxTime > kDamageBoxInterval) {
        lastDamageBoxTime = gameTime;
        messagesBox->showDamageBox("shujinkou");
    }
}

void Game::setGuestsFrozen(bool on) {
    for (const engine::RefPtr<Student>& student : Student::students) {
        const std::string& key = student->getName();
        if (key == "generic" || key == "shujinkou" || key == "nakamura") continue;
        engine::Sprite* astral = student->getAstralSprite();
        // A student without a visible astral body is left untouched, whether the call freezes or
        // unfreezes.
        if (astral && astral->isVisible()) student->setFrozen(on);
    }
}

void Game::rescueProtagonist() {
    messagesBox->showDialogueBox("nakamura_worried", "......", 1.5f, PortraitPosition::Left);
    runAction(engine::ActionTween::create(kRescueTweenSeconds, "nakamura_effect", 0.f, 1.f));
}

// The brightening reached its end: the representative looks herself again and heals the protagonist.
void Game::finishRescue() {
    if (nakamura) {
        // Puts the body back on the plain texture program.
        if (engine::Sprite* body = nakamura->getPhysicalSprite()) {
            drawWithProgram(body, engine::ShaderProgramCache::kPositionTextureColorNoMVP, "Game");
        }
    }
    AudioManager::getInstance()->playSoundEffect(SoundEffect::SkillNakamura, gameTime);
    if (!shujinkou) return;
    engine::RefPtr<Student> protagonist = shujinkou;
    // The protagonist is healed before the students and the toolbar items are released, so nothing
    // resumes while he is still down. The captured reference keeps him alive until then.
    VisualExtras::addHealingEffect(protagonist.get(), HealingType::NakamuraHeal, 0.f, [this, protagonist] {
        protagonist->healStudent();
        engine::log("Unfreezing students");
        setGuestsFrozen(false);
        frozen = false;
    });
}
