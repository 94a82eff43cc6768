// The player's commands from the selection box and the toolbar. Each checks its price first and says in
// a bubble over the protagonist why it cannot be done; nothing is paid for a refused command.

#include "battle/game.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/pause_box.h"
#include "battle_ui/toolbar.h"
#include "battle_ui/visual_extras.h"
#include "data/game_control.h"
#include "services/audio_manager.h"
#include "services/engine/core/log.h"

namespace {

// Carries out what the player asks for through the toolbar, the selection box and the pause box.
// installHooks ties those callbacks to Game's methods and has to run before useSkill is first
// called. The selection commands work on selectedStudent and end in updateInterface, so that the
// boxes show the new cost and selection. The two ways of paying for a skill differ only in the
// payment and meet in startSelectedSkill. The toolbar items go through toolbarItemsAllowed and
// payToolbarItem, while the container passes only the first, because it gives cost instead of
// using up an item.
constexpr int kItemShieldPoints = 5;

}  // namespace

// The callbacks capture this as a plain pointer, so they must not be called once the Game is gone.
// The pause button and the pause box's resume share togglePause, which reads the present state
// from the director.
void Game::installHooks() {
    toolbar->pauseHook = [this] { togglePause(); };
    toolbar->speedHook = [this] { toggleSpeed(); };
    toolbar->flameItemHook = [this] { useFlameItem(); };
    toolbar->shieldItemHook = [this] { useShieldItem(); };
    toolbar->containerHook = [this] { openContainer(); };

    messagesBox->commands.heal = [this] { healSelected(); };
    messagesBox->commands.ascension = [this] { ascendSelected(); };
    messagesBox->commands.release = [this] { releaseSelected(); };
    messagesBox->commands.skill = [this] { skillForExoticMatter(); };
    messagesBox->commands.itemSkill = [this] { skillForItem(); };
    // updateInterface hides the selection box only when no student is selected, so the deselection
    // has to come first.
    messagesBox->commands.close = [this] {
        deselect();
        updateInterface();
    };
    useSkill = [this] { startSelectedSkill(); };

    pauseBox->restartHook = [this] { restartStage(); };
    pauseBox->stageMapHook = [this] { goToSelectionScreen(); };
    pauseBox->resumeHook = [this] { togglePause(); };
    pauseBox->continueHook = [this] { continueAfterDefeat(); };
}

// Relies on haraAlive as the last updateInterface left it; that value is worked out only while a
// student is selected, which is the one case where it is read here. A heal cost of 0 means there
// is nothing to heal and is refused. Having exactly the price is enough: with 30 in hand and a
// price of 30, the heal goes ahead and leaves 0.
void Game::healSelected() {
    if (!selectedStudent) return;
    if (!haraAlive) {
        showRefusal("game_cant_heal_hara_fainted");
        return;
    }
    const int price = selectedStudent->getHealCost();
    if (price == 0) {
        showRefusal("game_cant_heal");
        return;
    }
    if (getCost() < price) {
        showRefusal("game_cost_depleted");
        return;
    }
    setCost(getCost() - price);
    // This reference keeps the student at hand after the deselection, and the copy in the callback
    // below keeps the object alive until healStudent is called there.
    engine::RefPtr<Student> patient = selectedStudent;
    deselect();
    updateInterface();
    messagesBox->showSkillBox("hara", SkillType::Heal, "");
    AudioManager::getInstance()->playSoundEffect(SoundEffect::Resurrection, gameTime);
    for (const engine::RefPtr<Student>& student : Student::students) {
        if (student->getName() == "hara" && student->getHP() > 0) {
            VisualExtras::addSmallSkillText(this, student->getPosition(), student->getImageName());
            break;
        }
    }
    VisualExtras::addHealingEffect(patient.get(), HealingType::HaraHeal, 0.f,
                                   [patient] { patient->healStudent(); });
}

// An upgrade cost of 0 stands for the highest level, so it is tested before the comparison with
// the cost in hand; otherwise it would pass as a free upgrade.
void Game::ascendSelected() {
    if (!selectedStudent) return;
    if (selectedStudent->getHP() <= 0) {
        showRefusal("game_student_fainted");
        return;
    }
    const int price = selectedStudent->getUpgradeCost();
    if (price == 0) {
        showRefusal("game_student_max_ascension");
        return;
    }
    if (getCost() < price) {
        showRefusal("game_cost_depleted");
        return;
    }
    setCost(getCost() - price);
    engine::RefPtr<Student> student = selectedStudent;
    deselect();
    updateInterface();
    if (shujinkou) VisualExtras::addSmallSkillText(this, shujinkou->getPosition(), "ascension");
    AudioManager::getInstance()->playSoundEffect(SoundEffect::Ascension, gameTime);
    messagesBox->showSkillBox("shujinkou", SkillType::Ascension, "");
    student->levelUp(true);
}

// A refund of 0 marks a student who cannot be released. The sale has to come before deselect,
// since it goes through selectedStudent and no other reference is kept here.
void Game::releaseSelected() {
    if (!selectedStudent) return;
    const int refund = selectedStudent->getSellCost();
    if (refund == 0) {
        showRefusal("game_release_original");
        return;
    }
    setCost(getCost() + refund);
    selectedStudent->sell();
    deselect();
    updateInterface();
}

void Game::skillForExoticMatter() {
    if (!selectedStudent) return;
    if (selectedStudent->getHP() <= 0) {
        showRefusal("game_student_fainted");
        return;
    }
    GameControl* control = GameControl::getInstance();
    // The order of the tests decides what is spent. Free skills skip the matter altogether, while
    // free play is asked only after addExoticMatter has failed, so matter is still taken there
    // when there is enough.
    const bool paid = messagesBox->freeSkillsEnabled() ||
                      control->addExoticMatter(-selectedStudent->getSkillCost()) || control->devIsFreePlay();
    if (!paid) {
        showRefusal("game_exotic_matter_depleted");
        return;
    }
    useSkill();
}

// Pays with one of the student's own skill item and, unlike skillForExoticMatter, has no free
// route: without the item the skill is refused.
void Game::skillForItem() {
    if (!selectedStudent) return;
    if (selectedStudent->getHP() <= 0) {
        showRefusal("game_student_fainted");
        return;
    }
    if (!GameControl::getInstance()->addItems(selectedStudent->getSkillItem(), -1)) {
        showRefusal("game_item_depleted");
        return;
    }
    useSkill();
    toolbar->updateItems(-1);
}

// Reached through useSkill once the payment is settled, so it tests no price. The local reference
// is needed because the name, image and position are still read after the deselection.
void Game::startSelectedSkill() {
    engine::RefPtr<Student> student = selectedStudent;
    if (!student) return;
    deselect();
    updateInterface();
    messagesBox->showSkillBox(student->getImageName(), SkillType::Skill, "");
    student->useUltimate();
    if (student->getName() == "shujinkou") {
        VisualExtras::addBigSkillText(this, student->getName());
    } else {
        VisualExtras::addSmallSkillText(this, student->getPosition(), student->getName());
    }
}

// The toolbar's items wait for the battle to run and for the protagonist to stand.
bool Game::toolbarItemsAllowed() const {
    if (!started) return false;
    if (frozen) {
        engine::log("No actions can be performed while frozen");
        return false;
    }
    return true;
}

// A free item returns before the inventory is touched. Otherwise one item is taken if possible,
// and free play lets the command pass only when that fails.
bool Game::payToolbarItem(const char* item, bool free) {
    if (free) return true;
    GameControl* control = GameControl::getInstance();
    if (control->addItems(item, -1) || control->devIsFreePlay()) return true;
    showRefusal("game_item_depleted");
    return false;
}

void Game::useFlameItem() {
    // The tests run from left to right, so no item is taken before the battle has started or while
    // the class is frozen.
    if (!toolbarItemsAllowed() || !payToolbarItem("shujinkou_item", freeFlameItem) || !shujinkou) return;
    VisualExtras::addBigSkillText(this, shujinkou->getImageName());
    messagesBox->showSkillBox(shujinkou->getImageName(), SkillType::Skill, "");
    shujinkou->useUltimate();
    toolbar->updateItems(-1);
}

void Game::useShieldItem() {
    if (!toolbarItemsAllowed() || !payToolbarItem("shujinkou_item_2", freeShieldItem)) return;
    VisualExtras::addBigSkillText(this, "shujinkou_2");
    if (shujinkou) messagesBox->showSkillBox(shujinkou->getImageName(), SkillType::Shield, "");
    // The shield goes to nakamura although the message box shows the protagonist.
    if (nakamura) nakamura->useShield(kItemShieldPoints);
    toolbar->updateItems(-1);
}

// Moves the whole contained cost into the battle and empties the container: with 40 in hand and 25
// contained, the player ends with 65 and the container with 0. An empty container is refused
// before anything changes.
void Game::openContainer() {
    if (!toolbarItemsAllowed()) return;
    GameControl* control = GameControl::getInstance();
    const int contained = control->getContainedCost();
    if (contained <= 0) {
        showRefusal("game_contained_cost_depleted");
        return;
    }
    setCost(getCost() + contained);
    control->setContainedCost(0);
    AudioManager::getInstance()->playSoundEffect(SoundEffect::FlaskContainer, gameTime);
    toolbar->updateItems(-1);
}
