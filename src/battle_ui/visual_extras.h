#pragma once
// Short-lived effects every battle scene borrows: bubbles and notices, flying numbers, comic sound
// pictures, bursts, looping marks, skill banners, the tutorial's pointer, loot flights, healing glows and
// the auras of calling and ascending students.
//
// - Each effect is a node added to the node the caller passes, at a point in that node's coordinates. It
//   runs its actions and removes itself at the end; a completion function, where there is one, is called
//   once.
// - Pictures come from the sprite-frame cache, so the sheets must be loaded first. An effect whose
//   pictures are missing is logged and not shown; its completion function still runs (in the next
//   frame), so a caller waiting on it goes on.
// - Effect animations are built once and cached by name: the first request fixes the time per frame.

#include <functional>
#include <string>

#include "battle_ui/attack_text_type.h"
#include "battle_ui/healing_type.h"
#include "battle_ui/onomatopoeia.h"
#include "battle_ui/tutorial_point_direction.h"
#include "services/engine/core/geometry.h"

namespace engine {
class Animation;
class Node;
class Sprite;
}  // namespace engine

class VisualExtras {
  public:
    VisualExtras() = delete;

    // Drawing orders: above every unit (whose order is 1136 minus its y), the notice above that, and
    // explosions and low onomatopoeia among the units.
    static constexpr int kEffectZOrder = 1136;
    static constexpr int kNoticeZOrder = 1137;
    static constexpr int kLowZOrder = 955;
    // The middle of the 640 x 1136 design screen, where notices and big banners show.
    static constexpr engine::Vec2 kScreenCentre{320.f, 568.f};

    // A speech bubble 50 points above `node`, in the node's parent; it stays 1 s and fades out.
    static void showBubbleMessage(engine::Node* node, const std::string& text);
    // A notice on black in the screen centre, added to `node`; it fades out over 1 s.
    static void showFadingMessage(engine::Node* node, const std::string& text);

    static void addDamageText(engine::Node* parent, const std::string& text, const engine::Vec2& point,
                              AttackTextType type);
    static void addHealingText(engine::Node* parent, const std::string& text, const engine::Vec2& point,
                               AttackTextType type);

    // Grows in, holds and fades out at `point` (raised by 30) at the kind's scale times `scale`; drawn
    // above the units when `onTop`. A value outside the enumeration shows nothing.
    static void addOnomatopoeia(engine::Node* parent, Onomatopoeia kind, const engine::Vec2& point,
                                float scale, bool onTop);

    static void addExplosion(engine::Node* parent, const engine::Vec2& point, bool small);
    static void addPunchEffect(engine::Node* parent, const engine::Vec2& point, bool small);
    static void addPoisonCloud(engine::Node* parent, const engine::Vec2& point);
    static void addBossAttack(engine::Node* parent, const engine::Vec2& point);

    // Each loops an animation on `sprite` forever and returns it (nothing when its frames are missing);
    // the caller holds it while the sprite shows it.
    static engine::Animation* attachSlowAnimation(engine::Sprite* sprite);
    static engine::Animation* attachStunAnimation(engine::Sprite* sprite);
    static engine::Animation* attachBlindAnimation(engine::Sprite* sprite);
    static engine::Animation* attachSkillAuraEffect(engine::Sprite* sprite);
    static engine::Animation* attachStudentSkill(engine::Sprite* sprite, const std::string& key);

    // The skill name's picture flying from `point` to the upper middle of the screen.
    static void addSmallSkillText(engine::Node* parent, const engine::Vec2& point, const std::string& name);
    // The skill name's picture bursting out of the screen centre.
    static void addBigSkillText(engine::Node* parent, const std::string& name);

    // The tutorial's looping pointer (not yet added; the caller adds and removes it), or nothing when its
    // picture is missing.
    static engine::Sprite* createDragGesture(const engine::Vec2& from, TutorialPointDirection fromDirection,
                                             const engine::Vec2& to, TutorialPointDirection toDirection);
    static engine::Sprite* createTapGesture(const engine::Vec2& point, TutorialPointDirection direction);

    // A dropped picture hopping out of `from` and flying to `to`; `done` runs when it arrives.
    static void lootFunction(engine::Node* layer, const engine::Vec2& from, const engine::Vec2& to,
                             const std::string& frameName, std::function<void()> done);

    // The glow behind and in front of `node`; `done` (when given) runs when the back one ends.
    static void addHealingEffect(engine::Node* node, HealingType type, float extraScale,
                                 std::function<void()> done);
    // The aura of a student's astral body being called in, played three times; then `done`.
    static void createAstralActivationEffect(engine::Node* parent, const std::string& key,
                                             const engine::Vec2& point, std::function<void()> done);
    // The aura of an ascension, played twice; then `done`.
    static void createAscensionEffect(engine::Node* parent, const engine::Vec2& point,
                                      std::function<void()> done, bool yankiStyle);

    // The cached effect animation `name`, built on the first request from the frames
    // "Others/effects/<name>_000.png", "_001", ... with that time per frame; nothing when it has no frames.
    static engine::Animation* getAnimationEffect(const std::string& name, float timePerFrame);
};
