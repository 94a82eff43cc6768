// Currencies, glove, container, items and gear.
#include <functional>

#include "game_control_fixture.h"

namespace {

using engine::Value;

// Exercises the currencies, the items, the glove, the container and the gear of GameControl, and
// checks both the live values and the save file. Counters that behave alike are rows of one table,
// each with a way to add, a way to read and the line logged on refusal, so a single case runs them
// all through the same steps. The other cases cover what differs: totals, clamping, item names
// that lead elsewhere, configured values and developer switches. Where a value has to survive, the
// case calls restart() and reads it from the new game().
struct CounterCase {
    const char* name;
    std::function<bool(GameControl*, int)> add;
    std::function<int(GameControl*)> get;
    const char* refusal;
};

// Each function receives the GameControl as an argument and holds none itself, so the rows stay
// usable after restart(). The last row stands for the inventory items, with tennis_item as its
// example. A new counter with the same rules needs only a new row.
const CounterCase kCounters[] = {
    {"gold", [](GameControl* g, int n) { return g->addGold(n); },
     [](GameControl* g) { return g->getCurrentGold(); }, "GameControl: Not enough GOLD to spend."},
    {"exotic matter", [](GameControl* g, int n) { return g->addExoticMatter(n); },
     [](GameControl* g) { return g->getCurrentExoticMatter(); },
     "GameControl: Not enough Exotic Matter to spend."},
    {"energy drinks", [](GameControl* g, int n) { return g->addEnergyDrinks(n); },
     [](GameControl* g) { return g->getCurrentEnergyDrinks(); },
     "GameControl: Not enough energy drinks to spend."},
    {"experience", [](GameControl* g, int n) { return g->addExperience(n); },
     [](GameControl* g) { return g->getCurrentExperience(); },
     "GameControl: Not enough EXPERIENCE to spend."},
    {"glove", [](GameControl* g, int n) { return g->addGloveDurability(n); },
     [](GameControl* g) { return g->getGloveDurability(); }, "GameControl: Glove broken."},
    {"item", [](GameControl* g, int n) { return g->addItems("tennis_item", n); },
     [](GameControl* g) { return g->getCurrentItems("tennis_item"); },
     "GameControl: Not enough 'tennis_item' ITEMS to spend."},
};

TEST_F(GameControlTest, SpendingMoreThanThereIsIsRefusedLoggedAndChangesNothing) {
    for (const CounterCase& counter : kCounters) {
        SCOPED_TRACE(counter.name);
        // Fetched anew for each counter, because the previous round ended with a restart.
        GameControl* g = game();
        ASSERT_TRUE(counter.add(g, 7));
        // Read back instead of assumed to be 7, so a counter that starts above zero works as well.
        const int before = counter.get(g);
        // A copy of the whole file, so a refused call that changed some other saved value would be
        // noticed too.
        const engine::ValueMap fileBefore = savedData();
        // Drops the earlier lines, so that the refusal found below comes from this attempt.
        lines_.clear();

        // One more than there is: with 7 in hand this asks for -8, the smallest amount that must
        // be refused.
        EXPECT_FALSE(counter.add(g, -(before + 1)));
        EXPECT_TRUE(logged(counter.refusal));
        EXPECT_EQ(counter.get(g), before);
        EXPECT_EQ(savedData(), fileBefore);

        // Spending exactly everything is allowed and leaves 0, the other side of the same limit.
        EXPECT_TRUE(counter.add(g, -before));
        EXPECT_EQ(counter.get(g), 0);
        // After the restart the value comes from the file, so a 0 here shows that the spending was
        // saved.
        restart();
        EXPECT_EQ(counter.get(game()), 0);
    }
}

// The total follows gains only. Adding 5 makes both values 5, spending 5 takes the current one to
// 0 and leaves the total at 5, and the refused -1 touches neither.
TEST_F(GameControlTest, ExperienceGainsRaiseTheTotalAndSpendingLeavesIt) {
    EXPECT_TRUE(game()->addExperience(5));
    EXPECT_EQ(game()->getTotalExperience(), 5);
    EXPECT_TRUE(game()->addExperience(-5));
    EXPECT_EQ(game()->getCurrentExperience(), 0);
    EXPECT_EQ(game()->getTotalExperience(), 5);
    EXPECT_FALSE(game()->addExperience(-1));
    EXPECT_EQ(game()->getTotalExperience(), 5);
    EXPECT_EQ(savedData().at("total_experience"), Value(5));
}

TEST_F(GameControlTest, ContainedCostIsClampedToTheCapacity) {
    // The capacity is 20 in this configuration, so 30 is cut to 20 and -3 is raised to 0, while 12
    // lies between and is saved as given.
    game()->setContainedCost(30);
    EXPECT_EQ(game()->getContainedCost(), 20);
    game()->setContainedCost(-3);
    EXPECT_EQ(game()->getContainedCost(), 0);
    game()->setContainedCost(12);
    EXPECT_EQ(savedData().at("contained_cost"), Value(12));
}

TEST_F(GameControlTest, SpecialItemNamesRouteToTheirCurrencyOrGear) {
    GameControl* g = game();
    EXPECT_TRUE(g->addItems("gold", 40));
    EXPECT_TRUE(g->addItems("exotic_matter", 3));
    // A time_seed counts twice, as exotic matter and as an energy drink. That is why the exotic
    // matter below is 3 + 2 = 5 and the energy drinks are 2.
    EXPECT_TRUE(g->addItems("time_seed", 2));
    // The amount is added to the durability as it is: 3 gives 3, not three gloves of 3 points
    // each.
    EXPECT_TRUE(g->addItems("glove", 3));
    EXPECT_EQ(g->getCurrentGold(), 40);
    EXPECT_EQ(g->getCurrentExoticMatter(), 5);
    EXPECT_EQ(g->getCurrentEnergyDrinks(), 2);
    EXPECT_EQ(g->getGloveDurability(), 3);
    // The refusal of the currency comes back through addItems: with 40 gold, -41 returns false.
    EXPECT_FALSE(g->addItems("gold", -41));
    EXPECT_TRUE(logged("GameControl: Not enough GOLD to spend."));

    // For gear the amount does not matter. Zero and even -5 unlock just as 1 does, so a negative
    // amount cannot be used to take gear away.
    EXPECT_TRUE(g->addItems("sig_sauer", 0));
    EXPECT_TRUE(g->addItems("m27", -5));
    EXPECT_TRUE(g->addItems("acceleration", 1));
    EXPECT_TRUE(g->addItems("container", 1));
    EXPECT_TRUE(g->isUnlockedSigSauer());
    EXPECT_TRUE(g->isUnlockedM27());
    EXPECT_TRUE(g->isUnlockedAcceleration());
    EXPECT_TRUE(g->isUnlockedContainer());
    // Once unlocked, the container's contained cost stands at the full capacity of 20.
    EXPECT_EQ(g->getContainedCost(), 20);
    EXPECT_TRUE(logged("GameControl: Sig Sauer successfully unlocked."));
    EXPECT_TRUE(logged("GameControl: M27 successfully unlocked."));
    // None of the special names is an inventory count.
    EXPECT_EQ(savedData().at("current_items").asValueMap().size(), 2u);
    // Two pieces of gear are saved under longer keys than the names passed to addItems: sig_sauer
    // as miriota_sig_sauer and m27 as miriota_m27. Renaming a key would leave existing saves with
    // the old one.
    EXPECT_EQ(savedData().at("unlocked_gear"), Value(engine::ValueMap{{"miriota_sig_sauer", true},
                                                                      {"miriota_m27", true},
                                                                      {"acceleration", true},
                                                                      {"container", true}}));
}

// An item that was never added counts as 0, so taking one hara_item is refused, while 2 - 1 leaves
// one umehara_item in the file.
TEST_F(GameControlTest, InventoryItemsCountUpAndDown) {
    EXPECT_TRUE(game()->addItems("umehara_item", 2));
    EXPECT_TRUE(game()->addItems("umehara_item", -1));
    EXPECT_TRUE(logged("Added -1 umehara_item item(s) -> Current count:1."));
    EXPECT_FALSE(game()->addItems("hara_item", -1));
    EXPECT_EQ(game()->getCurrentItems("hara_item"), 0);
    EXPECT_EQ(savedData().at("current_items").asValueMap().at("umehara_item"), Value(1));
}

TEST_F(GameControlTest, GearStartsLockedAndUnlockingTwiceIsHarmless) {
    EXPECT_FALSE(game()->isUnlockedContainer());
    game()->unlockContainer();
    game()->unlockContainer();
    EXPECT_TRUE(game()->isUnlockedContainer());
    // Unlocking one piece of gear leaves the others locked.
    EXPECT_FALSE(game()->isUnlockedAcceleration());
}

TEST_F(GameControlTest, RuleValuesComeFromTheConfiguration) {
    GameControl* g = game();
    EXPECT_EQ(g->getContinueCost(), 300);
    EXPECT_EQ(g->getStageUnlockCost(), 1000);
    EXPECT_EQ(g->getContainerCapacity(), 20);
    EXPECT_EQ(g->getDurabilityPerGlove(), 3);
    EXPECT_EQ(g->getStartingGold(), 500);
    EXPECT_FLOAT_EQ(g->getGloveCostReduction(), 0.25f);
    EXPECT_EQ(g->getDailyFreeStamina(), 1);
    EXPECT_EQ(g->getMaxStamina(), 5);
    EXPECT_EQ(g->getSecondsPerStamina(), 600);
    EXPECT_FLOAT_EQ(g->getReplayExperienceMultiplier(), 0.5f);
    // The log shows fractions with six decimals, so 0.25 has to appear as 0.250000. A change in
    // the wording or format of these lines fails here even if the values are right.
    for (const char* line : {"Continue Cost: 300", "Stage Unlock Cost: 1000", "Container Capacity: 20",
                             "Durability Per Glove: 3", "Starting Gold: 500",
                             "Glove Cost Reduction: 0.250000", "Daily Free Stamina: 1", "Max Stamina: 5",
                             "Seconds Per Stamina: 600", "Replay Experience Multiplier: 0.500000"}) {
        EXPECT_TRUE(logged(line)) << line;
    }
}

TEST_F(GameControlTest, StagesUnlockedSwitchStartsFromTheSettingsStore) {
    EXPECT_FALSE(game()->devIsStagesUnlocked());
    EXPECT_FALSE(game()->devIsFreePlay());
    EXPECT_FALSE(game()->devIsMaxLevel());
    EXPECT_FALSE(game()->devShowZombieRange());
    // The setting is stored first and the game restarted after it, since the case is about the
    // value the switch starts with.
    engine::UserDefault::getInstance()->setBoolForKey("dev_stagesUnlocked", true);
    restart();
    EXPECT_TRUE(game()->devIsStagesUnlocked());
}

}  // namespace
