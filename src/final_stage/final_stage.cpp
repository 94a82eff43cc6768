// Creating the final stage, entering and leaving it, pause and restart, and clearing its unit lists.

#include "final_stage/final_stage.h"

#include "battle/projectiles.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/onomatopoeia.h"
#include "battle_ui/pause_box.h"
#include "battle_ui/toolbar.h"
#include "battle_ui/visual_extras.h"
#include "data/game_control.h"
#include "final_stage/final_stage_ending_parts.h"
#include "final_stage/final_stage_layout.h"
#include "final_stage/final_stage_unit.h"
#include "final_stage/final_students_bar.h"
#include "progression/stage_map_route.h"
#include "services/audio_manager.h"
#include "services/confirmation_box.h"
#include "services/engine/action/actions.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/event/event_listener.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/layer_color.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"
#include "services/shader_effects.h"

using final_stage_layout::kBossLineLength;
using final_stage_layout::kBossLineStart;
using final_stage_layout::kBossLineWidth;
using final_stage_layout::unitZOrder;

namespace {

constexpr const char* kCourseId = "final_stage";
constexpr float kScreenWidth = 640.f;
constexpr float kScreenHeight = 1136.f;
// The interface lies over every unit (units are drawn below 1136).
constexpr int kInterfaceZOrder = 1136;
// Above the interface and the intro cover, so an open pause menu is drawn over both.
constexpr int kPauseBoxZOrder = 1226;
// Equal to the interface's order: the intro covers it because init() adds the intro last, and
// nodes of equal order are drawn in the order they were added.
constexpr int kIntroZOrder = 1136;
constexpr float kIntroStepSeconds = 1.f;

const char* const kSpriteSheets[] = {
    "spritemaps/OthersSpriteMap-0001.plist",     "spritemaps/InterfaceSpriteMap-0001.plist",
    "spritemaps/PortraitsSpriteMap-0001.plist",  "spritemaps/CutsSpriteMap-0001.plist",
    "spritemaps/FinalStageSpriteMap-0001.plist", "spritemaps/FinalStageSpriteMap-0002.plist",
    "spritemaps/EndingSpriteMap-0001.plist",     "spritemaps/EndingSpriteMap-0002.plist",
};

// The two allies outside the bar: the healer and the class representative.
const FinalStage::StudentBody kHara{"hara", {540.f, 461.f}};
const FinalStage::StudentBody kNakamura{"nakamura", {590.f, 711.f}};
const engine::Vec2 kTeacherPoint(90.f, 601.f);
const engine::Vec2 kTeacherDestination(590.f, 586.f);
// Allies walk left as far as this x.
constexpr float kAllyDestinationX = 50.f;

constexpr int kStartingCost = 200;
constexpr int kStartingCostRate = 5;
constexpr float kContainedShare = 0.5f;
constexpr float kStartingMannequinInterval = 7.f;
constexpr float kStartingTentacleInterval = 12.f;
constexpr int kEnemyLimit = 15;
const std::vector<float> kLanes = {690.125f, 648.5f, 606.75f, 565.25f, 523.5f, 481.875f};

const engine::Color3B kBackgroundColour(51, 47, 52);
constexpr int kBackgroundZOrder = -11;
constexpr int kBackgroundPictureZOrder = -10;

// The boss's bar hangs over him: capped lines 80 long on a 90 x 20 panel.
const engine::Size kBossBarSize(90.f, 20.f);
constexpr float kBossBarLift = 100.f;
constexpr float kBossOutlineWidth = 20.f;

constexpr float kCounterFontSize = 25.f;

// Just above the students bar.
const engine::Vec2 kMessagesBoxPoint(0.f, 180.f);

}  // namespace

// The order is shared with the students bar: createInterface hands over the keys in this order,
// and a tapped button comes back as an index into this list. The key "shujinkou" must stay in it,
// since createUnits picks that unit out while walking the list.
const std::vector<FinalStage::StudentBody>& FinalStage::studentBodies() {
    static const std::vector<StudentBody> bodies = {
        {"shujinkou", {490.f, 586.f}}, {"umehara", {490.f, 461.f}},   {"yanki", {490.f, 711.f}},
        {"tennis", {490.f, 544.75f}},  {"tsundere", {490.f, 668.5f}}, {"miriota", {490.f, 586.f}},
        {"cute", {490.f, 627.25f}},    {"suibu", {490.f, 503.5f}},
    };
    return bodies;
}

// Null when init() fails, for example when the teacher cannot be made. restartStage relies on that
// to fall back to the stage map.
engine::Scene* FinalStage::createScene() {
    FinalStage* stage = create();
    if (!stage) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(stage);
    return scene;
}

FinalStage* FinalStage::create() {
    return engine::createWithInit<FinalStage>();
}

FinalStage::~FinalStage() = default;

// The order of the steps matters. createInterface passes containedCost to the toolbar, so it is
// set first; createBossHPBar reads the position and z-order of the teacher that createUnits makes;
// createIntro comes last so that its layer covers the interface. The music, the stamina charge and
// the per-frame update wait for onEnter().
bool FinalStage::init() {
    if (!Node::init()) return false;
    setContentSize(engine::Size(kScreenWidth, kScreenHeight));
    loadSpriteSheets();
    costRate = kStartingCostRate;
    // Only half of the contained cost is brought into this stage, cut to a whole number: 75 gives
    // 37.
    containedCost = static_cast<int>(static_cast<float>(GameControl::getInstance()->getContainedCost()) *
                                     kContainedShare);
    createShaders();
    createBackground();
    createInterface();
    if (!createUnits()) return false;
    createBossHPBar();
    createCounters();
    addCost(kStartingCost);
    addExoticMatter(GameControl::getInstance()->getCurrentExoticMatter());
    mannequinInterval = kStartingMannequinInterval;
    tentacleInterval = kStartingTentacleInterval;
    enemyLimit = kEnemyLimit;
    lanes = kLanes;
    createIntro();
    return true;
}

// The cache adds a sheet only once.
void FinalStage::loadSpriteSheets() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSpriteSheets) frames->addSpriteFramesWithFile(sheet);
    frames->addSpriteFramesWithFile(onomatopoeiaSheetPath());
}

void FinalStage::createShaders() {
    buildShaderProgram("GrayscaleProgram", "GrayscaleShader.vsh", "GrayscaleShader.fsh");
}

void FinalStage::createBackground() {
    background = engine::Node::create();
    addChild(background, kBackgroundZOrder);
    background->addChild(
        engine::LayerColor::create(engine::Color4B(kBackgroundColour, 255), kScreenWidth, kScreenHeight),
        kBackgroundZOrder);
    // Without the picture the stage still starts, on the plain colour. The picture hangs from the
    // top left corner, so any part of the screen it does not reach shows the colour behind it.
    if (engine::Sprite* lab = engine::Sprite::create("images/lab.png")) {
        lab->setAnchorPoint(engine::Vec2(0.f, 1.f));
        lab->setPosition(engine::Vec2(0.f, kScreenHeight));
        background->addChild(lab, kBackgroundPictureZOrder);
    }
}

void FinalStage::createInterface() {
    toolbar = Toolbar::create();
    addChild(toolbar, kInterfaceZOrder);
    // These buttons are hidden, not removed: installHooks still connects the shield and container
    // hooks.
    toolbar->setSpeedVisible(false);
    toolbar->setPanVisible(false);
    toolbar->setShieldVisible(false);
    toolbar->setContainerVisible(false);
    toolbar->setGloveVisible(true);
    toolbar->updateItems(containedCost);

    std::vector<std::string> keys;
    for (const StudentBody& body : studentBodies()) keys.push_back(body.key);
    studentsBar = FinalStudentsBar::create(keys);
    addChild(studentsBar, kInterfaceZOrder);

    messagesBox = MessagesBox::create();
    messagesBox->setPosition(kMessagesBoxPoint);
    messagesBox->disableAscension(true);
    messagesBox->disableSkills(true);
    addChild(messagesBox, kInterfaceZOrder);

    pauseBox = PauseBox::create(true);
    pauseBox->setVisible(false);
    addChild(pauseBox, kPauseBoxZOrder);
    installHooks();
}

// Runs once the toolbar, the bar and both boxes exist, since it writes into all four. The hooks
// hold a plain pointer to the stage, which works because their owners are children of the stage.
// Pausing and resuming share togglePause, which decides the direction itself.
void FinalStage::installHooks() {
    toolbar->pauseHook = [this] { togglePause(); };
    toolbar->flameItemHook = [this] { useFlameItem(); };
    toolbar->shieldItemHook = [this] { useShieldItem(); };
    toolbar->containerHook = [this] { openContainer(); };

    // The unit is looked up by key at the moment of the tap, so no unit pointer is kept in the
    // hook. Index 2, for example, is "yanki".
    studentsBar->onButtonTapped = [this](size_t index) { selectUnit(findAlly(studentBodies()[index].key)); };
    messagesBox->commands.finalStageAction = [this] { mainAction(); };
    messagesBox->commands.skill = [this] { skillForExoticMatter(); };
    messagesBox->commands.itemSkill = [this] { skillForItem(); };
    messagesBox->commands.close = [this] { deselect(); };

    pauseBox->restartHook = [this] { restartStage(); };
    pauseBox->stageMapHook = [this] { goToSelectionScreen(); };
    pauseBox->resumeHook = [this] { togglePause(); };
}

// Fills the shared ally and enemy lists. An ally that cannot be made is left out and the stage
// goes on, so hara and nakamura may be null; only a missing teacher makes the stage fail.
bool FinalStage::createUnits() {
    auto addAlly = [this](const StudentBody& body, bool shown) {
        // The destination keeps the ally's own y, so the walk is level: "umehara" goes from (490,
        // 461) to (50, 461).
        FinalStageUnit* unit = FinalStageUnit::createWithName(
            body.key, UnitType::Ally, body.position, engine::Vec2(kAllyDestinationX, body.position.y), 1);
        // Returns the null unit rather than a bare nullptr, because both returns of the lambda
        // must have the same type.
        if (!unit) return unit;
        unit->setVisible(shown);
        addChild(unit, unitZOrder(body.position));
        FinalStageUnit::allies.emplace_back(unit);
        return unit;
    };
    // The bar's students wait off the field until they are called in.
    for (const StudentBody& body : studentBodies()) {
        FinalStageUnit* unit = addAlly(body, false);
        if (unit && body.key == "shujinkou") shujinkou = unit;
    }
    hara = addAlly(kHara, true);
    nakamura = addAlly(kNakamura, true);

    teacher =
        FinalStageUnit::createWithName("funatsu", UnitType::Enemy, kTeacherPoint, kTeacherDestination, 1);
    if (!teacher) {
        engine::log("FinalStage: the teacher \"funatsu\" cannot be made; the stage cannot be played.");
        // The lists are static and outlive this stage, so the allies added above would otherwise
        // be left in them after the failed start.
        FinalStageUnit::clearLists();
        return false;
    }
    addChild(teacher.get(), unitZOrder(kTeacherPoint));
    FinalStageUnit::enemies.push_back(teacher);
    return true;
}

// Stacks four lines in the order they are added: black outline, blue blink, gray track and
// coloured front. The blink has the outline's width, so when shown it covers the outline while the
// track and the front stay visible on top. The teacher must already exist.
void FinalStage::createBossHPBar() {
    bossHPBar = engine::Layout::create();
    bossHPBar->setContentSize(kBossBarSize);
    bossHPBar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The bar is a child of the stage, not of the teacher, so this places it once and it does not
    // move along with him by itself. From (90, 601) it lands at (90, 701).
    bossHPBar->setPosition(teacher->getPosition() + engine::Vec2(0.f, kBossBarLift));
    addChild(bossHPBar, teacher->getLocalZOrder() + 1);
    auto addLine = [this](float width, const engine::Color4F& colour) {
        engine::DrawNode* line = engine::DrawNode::create();
        // A width of 0 leaves the node empty, which is how the front line starts out. drawSegment
        // takes a radius, hence the half: width 20 is drawn with radius 10.
        if (width > 0.f) {
            line->drawSegment(kBossLineStart, kBossLineStart + engine::Vec2(kBossLineLength, 0.f),
                              width / 2.f, colour);
        }
        bossHPBar->addChild(line);
        return line;
    };
    addLine(kBossOutlineWidth, engine::Color4F(0.f, 0.f, 0.f, 1.f));
    bossHPBlink = addLine(kBossOutlineWidth, engine::Color4F(0.f, 0.f, 1.f, 1.f));
    bossHPBlink->setVisible(false);
    addLine(kBossLineWidth, engine::Color4F(engine::Color4B(engine::Color3B::gray(), 255)));
    bossHPFront = addLine(0.f, engine::Color4F());
    setBossHP(1.f);
    // The teacher reports his hit points here as whole numbers. Without the casts the division
    // would give 0 for anything below full; 150 of 600 gives 0.25. A maximum of 0 shows an empty
    // bar instead of dividing by zero.
    teacher->setExternalHPDisplay([this](int hp, int maxHP) {
        setBossHP(maxHP > 0 ? static_cast<float>(hp) / static_cast<float>(maxHP) : 0.f);
    });
}

void FinalStage::createCounters() {
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Counter);
    auto addCounter = [this, &font](const char* icon, const engine::Vec2& point, engine::Sprite*& iconNode,
                                    engine::Label*& label) {
        // Icon and label share one point: the icon ends there and the text begins there, so a
        // growing number extends to the right and never runs under the icon. If the icon's frame
        // is missing, the member stays null and the label is still made.
        iconNode = engine::Sprite::createWithSpriteFrameName(icon);
        if (iconNode) {
            iconNode->setAnchorPoint(engine::Vec2(1.f, 0.5f));
            iconNode->setPosition(point);
            addChild(iconNode, kInterfaceZOrder);
        }
        // The escape takes exactly four hex digits, so this is a full-width colon followed by the
        // digit 0, the value shown before the first update.
        label = engine::Label::createWithTTF("\uFF1A0", font, kCounterFontSize);
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        label->setPosition(point);
        addChild(label, kInterfaceZOrder);
    };
    addCounter(final_stage_layout::kCostIcon, final_stage_layout::kCostCounterPoint, costIcon, costLabel);
    addCounter(final_stage_layout::kExoticMatterIcon, final_stage_layout::kExoticMatterCounterPoint,
               exoticMatterIcon, exoticMatterLabel);
}

void FinalStage::createIntro() {
    introLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), kScreenWidth, kScreenHeight);
    // It takes every touch, so nothing beneath (the pause button among them) hears one.
    final_ending::takeTouches(introLayer, [] {});
    if (engine::Sprite* picture = engine::Sprite::create("images/funatsu_intro.png")) {
        picture->setPosition(engine::Vec2(kScreenWidth / 2.f, kScreenHeight / 2.f));
        introLayer->addChild(picture);
    }
    addChild(introLayer, kIntroZOrder);
}

void FinalStage::onEnter() {
    Node::onEnter();
    // The music clock ignores the time scale; the stage runs at the speed its script was written for.
    engine::Director::getInstance()->setTimeScale(1.f);
    chargeStamina();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // A listener with a fixed priority is not tied to a node's life. It is kept in a member so
    // that onExit can remove it; otherwise it would go on calling into a stage that is gone.
    damagedListener = engine::EventListenerCustom::create(
        FinalStageUnit::kDamagedEvent, [this](engine::EventCustom* event) { onStudentDamaged(event); });
    dispatcher->addEventListenerWithFixedPriority(damagedListener, 1);
    AudioManager::getInstance()->startFinalStageBackgroundMusic();
    // Updates start now, while flowRunning is raised only by the intro below, two seconds later.
    scheduleUpdate();

    engine::log("Game Flow Started.");
    // One second of the intro picture, then the skill text, then one more second before the cover
    // goes and the flow starts. The layer runs the sequence itself, so it must still be in the
    // scene when the last step comes.
    introLayer->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kIntroStepSeconds),
         engine::CallFunc::create([this] { VisualExtras::addBigSkillText(this, "funatsu_launch"); }),
         engine::DelayTime::create(kIntroStepSeconds), engine::CallFunc::create([this] {
             introLayer->removeFromParent();
             introLayer = nullptr;
             flowRunning = true;
         })}));
}

// Every entry is paid, a restart too.
void FinalStage::chargeStamina() {
    engine::log("Final stage started, stamina spent.");
    GameControl* control = GameControl::getInstance();
    // Spending is adding a negative amount. Whether the player can afford it is not checked here;
    // restartStage checks before it makes a new stage.
    const int stamina = control->getStaminaCost(kCourseId);
    control->addStamina(-stamina, false);
    engine::log("++++++++++ %i STAMINA CHARGED ++++++++++", stamina);
}

// Undoes what onEnter started: the damage listener, the scheduled update and the music. It does
// not empty the unit lists, which is why the ways out through the pause menu call clear()
// themselves.
void FinalStage::onExit() {
    engine::log("Final stage exited.");
    if (damagedListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(damagedListener);
        damagedListener = nullptr;
    }
    unscheduleAllCallbacks();
    AudioManager::getInstance()->stopFinalStageBackgroundMusic();
    Node::onExit();
}

// Receives the running value of a tween, with the key telling which volume it drives. The keys
// must match those given to the tweens; any other key is ignored.
void FinalStage::updateTweenAction(float value, const std::string& key) {
    if (key == "change_volume") {
        AudioManager::getInstance()->setBGMVolume(value);
    } else if (key == "change_sfx_volume") {
        AudioManager::getInstance()->setSFXVolume(value);
    }
}

// The director's own state serves as the flag, so the pause button and the menu's resume button
// cannot disagree. The director stops actions and updates but not the sound, so the music is
// paused and resumed with it; otherwise it would run ahead of the halted stage.
void FinalStage::togglePause() {
    engine::Director* director = engine::Director::getInstance();
    AudioManager* audio = AudioManager::getInstance();
    if (director->isPaused()) {
        director->resume();
        pauseBox->setVisible(false);
        toolbar->showPauseButton();
        audio->resumeFinalStageMusic();
    } else {
        director->pause();
        pauseBox->setVisible(true);
        toolbar->showPlayButton();
        audio->pauseFinalStageMusic();
    }
}

void FinalStage::restartStage() {
    GameControl* control = GameControl::getInstance();
    // Refused only when stamina is short and free play is off. The check comes before anything is
    // torn down, so after a refusal the current stage is still whole and can be resumed.
    if (!control->hasEnoughStaminaForStage(kCourseId) && !control->devIsFreePlay()) {
        engine::log("No Stamina");
        ConfirmationBox* box =
            ConfirmationBox::createWithMessage(localizedText("out_of_time_seeds"), true, "", "");
        PauseBox* menu = pauseBox;
        // With no message box there is no confirmation to wait for, so the pause menu is brought
        // back at once.
        if (!box) {
            menu->restoreBox();
            return;
        }
        box->onConfirm = [menu] { menu->restoreBox(); };
        addChild(box, kBoxZOrder);
        return;
    }
    // Must come before createScene(): the new stage puts its units into the same static lists, and
    // clearing afterwards would empty those too.
    clear();
    AudioManager::getInstance()->stopFinalStageBackgroundMusic();
    // The restart comes from the pause menu, and the pause belongs to the director, not the scene,
    // so without this the new stage would start frozen.
    engine::Director::getInstance()->resume();
    if (engine::Scene* again = createScene()) {
        engine::Director::getInstance()->replaceScene(again);
    } else {
        // The old stage has already been cleared and cannot go on, so the map is the way out.
        goToStageMap();
    }
}

// Leaves for the stage map from the pause menu. The director is resumed here as well, or the map
// would open paused.
void FinalStage::goToSelectionScreen() {
    unscheduleAllCallbacks();
    clear();
    engine::Director::getInstance()->resume();
    goToStageMap();
}

// Empties what outlives this stage or points at its units: projectiles, the static unit lists, the
// sound history, the selection and the waiting units. The nodes themselves stay in the scene until
// it is replaced.
void FinalStage::clear() {
    clearProjectiles();
    FinalStageUnit::clearLists();
    AudioManager::getInstance()->clearSoundEffectsHistory();
    selectedUnit.reset();
    pendingUnits.clear();
    // The scene may still get a frame before it is replaced; without this, update would run over
    // the emptied lists.
    unscheduleUpdate();
}
