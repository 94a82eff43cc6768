// The stage map's stamina check: when stamina is short, the daily video offer of a free energy drink, a
// refill with a drink the player has, or the way to the shop. The stage never starts from here once
// stamina was short: after a refill the player taps the card again.

#include "data/game_control.h"
#include "platform/advertising.h"
#include "progression/select_course.h"
#include "services/confirmation_box.h"
#include "services/engine/core/clock.h"
#include "services/engine/core/log.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"

namespace {

constexpr const char* kLastFreeStaminaDay = "last_free_stamina_day";
constexpr uint8_t kBusyOpacity = 125;

}  // namespace

bool SelectCourse::hasEnoughStamina(const std::string& courseId) {
    GameControl* game = GameControl::getInstance();
    if (game->mayStartStage(courseId)) return true;

    engine::log("Not enough stamina remaining");
    // The day of the year alone: the same date a year later counts as the same day once.
    const int today = engine::Clock::getInstance().localDayOfYear();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    platform::Advertising& ads = platform::Advertising::getInstance();

    if (today != settings->getIntegerForKey(kLastFreeStaminaDay, -1) && ads.isRewardedVideoReady()) {
        engine::log("Todays stamina deal has not been shown.");
        settings->setIntegerForKey(kLastFreeStaminaDay, today);
        ConfirmationBox* box = ConfirmationBox::createWithMessage(localizedText("free_daily_stamina"), false,
                                                                  localizedText("free_daily_stamina_ok"),
                                                                  localizedText("free_daily_stamina_cancel"));
        if (!box) return false;
        box->onConfirm = [this] {
            engine::log("Showing vungle video window");
            showBusyView();
            // The answer may come after the map was left: the map is held until then.
            engine::RefPtr<SelectCourse> self(this);
            platform::Advertising::getInstance().playRewardedVideo(
                [self](bool completed) { self->rewardedVideoEnded(completed); });
        };
        box->onCancel = [] { engine::log("Vungle offer rejected."); };
        showBox(box);
        return false;
    }

    engine::log("Todays stamina deal already shown.");
    if (game->getCurrentEnergyDrinks() > 0) {
        ConfirmationBox* box =
            ConfirmationBox::createWithMessage(localizedText("out_of_stamina_recover"), false, "", "");
        if (!box) return false;
        box->onConfirm = [] {
            engine::log("Recovering stamina with an energy drink...");
            GameControl* control = GameControl::getInstance();
            control->addStamina(control->getMaxStamina(), false);
            control->addEnergyDrinks(-1);
        };
        box->onCancel = [] { engine::log("canceled"); };
        showBox(box);
    } else {
        ConfirmationBox* box =
            ConfirmationBox::createWithMessage(localizedText("out_of_energy_drinks"), false, "", "");
        if (!box) return false;
        box->onConfirm = [] { goToShop(); };
        box->onCancel = [] { engine::log("canceled"); };
        showBox(box);
    }
    return false;
}

void SelectCourse::rewardedVideoEnded(bool completed) {
    // The drink is the player's whatever screen shows by now; the map's veil and box only while it runs.
    const bool shown = isRunning();
    if (shown) hideBusyView();
    if (!completed) {
        engine::log("Offer NOT Completed");
        return;
    }
    engine::log("Offer Completed");
    if (shown) {
        showBox(
            ConfirmationBox::createWithMessage(localizedText("free_daily_stamina_received"), true, "", ""));
    }
    GameControl::getInstance()->addEnergyDrinks(1);
}

void SelectCourse::showBusyView() {
    if (busyView_) return;
    busyView_ = addTouchPanel(kBusyZOrder, kBusyOpacity);
}

void SelectCourse::hideBusyView() {
    if (!busyView_) return;
    busyView_->removeFromParent();
    busyView_ = nullptr;
}
