// The currency panels and the stamina bar: built once, laid out as the menus expect, kept between scenes.
#include "game_control_fixture.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/layout.h"

namespace {

using engine::Label;
using engine::Layout;
using engine::Node;
using engine::Sprite;
using engine::Vec2;

class DisplaysTest : public GameControlTest {
  protected:
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            velmora_test::assetsDir() + "/spritemaps/InterfaceSpriteMap-0001.plist"));
    }

    void TearDown() override {
        scenes_.clear();
        GameControlTest::TearDown();
    }

    Node* newScene() {
        scenes_.emplace_back(Node::create());
        return scenes_.back().get();
    }

    std::vector<engine::RefPtr<Node>> scenes_;
};

struct PanelCase {
    const char* name;
    Layout* (GameControl::*get)();
    float width;
    const char* icon;
    float countX;
    Vec2 anchor;
    Vec2 position;
};

const PanelCase kPanels[] = {
    {"gold",
     &GameControl::getGoldLayout,
     100,
     "Interface/currency/gold_small.png",
     51,
     {0.5f, 0.5f},
     {550, 85}},
    {"exotic matter",
     &GameControl::getExoticMatterLayout,
     45,
     "Interface/currency/exotic_matter_small.png",
     23.5f,
     {1, 0.5f},
     {560, 35}},
    {"energy drinks",
     &GameControl::getEnergyDrinksLayout,
     45,
     "Interface/currency/time_seed_small.png",
     25.5f,
     {0, 0.5f},
     {563, 35}},
};

TEST_F(DisplaysTest, EachCurrencyPanelHoldsItsIconAndCount) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        Layout* panel = (game()->*c.get)();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ((game()->*c.get)(), panel);  // built once
        EXPECT_EQ(panel->getContentSize().width, c.width);
        EXPECT_EQ(panel->getContentSize().height, 50.f);
        EXPECT_EQ(panel->getBackGroundColorType(), Layout::BackGroundColorType::NONE);
        ASSERT_EQ(panel->getChildren().size(), 2u);

        auto* icon = dynamic_cast<Sprite*>(panel->getChildren()[0]);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.icon));
        EXPECT_EQ(icon->getAnchorPoint(), Vec2(1, 0.5f));
        EXPECT_EQ(icon->getPosition(), Vec2(c.width / 2 - 1, 25));

        auto* count = dynamic_cast<Label*>(panel->getChildren()[1]);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), "");
        EXPECT_EQ(count->getFontSize(), 20.f);
        EXPECT_EQ(count->getTextColor(), engine::Color4B(0, 0, 0, 255));
        EXPECT_EQ(count->getFontName(), LanguageManager::getInstance()->getFontName(FontType::General));
        EXPECT_EQ(count->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(count->getPosition(), Vec2(c.countX, 25));
    }
}

TEST_F(DisplaysTest, StoreDisplaysAreAddedAboveTheSceneAndShowTheCounts) {
    game()->addGold(120);
    game()->addEnergyDrinks(4);
    Node* scene = newScene();
    game()->addStoreDisplays(scene);
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        Layout* panel = (game()->*c.get)();
        EXPECT_EQ(panel->getParent(), scene);
        EXPECT_EQ(panel->getLocalZOrder(), 1136);
        EXPECT_EQ(panel->getAnchorPoint(), c.anchor);
        EXPECT_EQ(panel->getPosition(), c.position);
    }
    auto countOf = [this](Layout* (GameControl::*get)()) {
        return dynamic_cast<Label*>((game()->*get)()->getChildren()[1])->getString();
    };
    EXPECT_EQ(countOf(&GameControl::getGoldLayout), "120");
    EXPECT_EQ(countOf(&GameControl::getExoticMatterLayout), "2");
    EXPECT_EQ(countOf(&GameControl::getEnergyDrinksLayout), "4");

    // Gold and drinks refresh their count; exotic matter waits for its own refresh.
    game()->addGold(-20);
    game()->addEnergyDrinks(-1);
    game()->addExoticMatter(5);
    EXPECT_EQ(countOf(&GameControl::getGoldLayout), "100");
    EXPECT_EQ(countOf(&GameControl::getEnergyDrinksLayout), "3");
    EXPECT_EQ(countOf(&GameControl::getExoticMatterLayout), "2");
    game()->updateExoticMatterCounter();
    EXPECT_EQ(countOf(&GameControl::getExoticMatterLayout), "7");
}

TEST_F(DisplaysTest, RemovedPanelsAreKeptForTheNextScene) {
    Node* first = newScene();
    game()->addStoreDisplays(first);
    Layout* gold = game()->getGoldLayout();
    game()->removeStoreDisplays();
    EXPECT_EQ(gold->getParent(), nullptr);
    EXPECT_TRUE(first->getChildren().empty());

    engine::AutoreleasePool::getInstance().clear();
    Node* second = newScene();
    game()->addStoreDisplays(second);
    EXPECT_EQ(game()->getGoldLayout(), gold);
    EXPECT_EQ(gold->getParent(), second);

    // Adding to a third scene without removing moves the panels over.
    Node* third = newScene();
    game()->addStoreDisplays(third);
    EXPECT_EQ(gold->getParent(), third);
    EXPECT_TRUE(second->getChildren().empty());
    game()->addStoreDisplays(nullptr);
    EXPECT_EQ(gold->getParent(), third);
}

// The shop never removes the panels: its scene goes with them still attached.
TEST_F(DisplaysTest, PanelsOutliveAFreedSceneThatStillHeldThem) {
    game()->addGold(7);
    game()->addStoreDisplays(newScene());
    engine::AutoreleasePool::getInstance().clear();
    scenes_.clear();
    for (const PanelCase& c : kPanels) EXPECT_EQ((game()->*c.get)()->getParent(), nullptr) << c.name;

    Node* next = newScene();
    game()->addStoreDisplays(next);
    EXPECT_EQ(game()->getGoldLayout()->getParent(), next);
    EXPECT_EQ(next->getChildren().size(), 3u);
    EXPECT_EQ(dynamic_cast<Label*>(game()->getGoldLayout()->getChildren()[1])->getString(), "7");
}

TEST_F(DisplaysTest, APanelWhoseIconFrameIsNotLoadedStillShowsItsCount) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    Layout* panel = game()->getGoldLayout();
    ASSERT_EQ(panel->getChildren().size(), 1u);
    game()->updateGoldCounter();
    EXPECT_EQ(dynamic_cast<Label*>(panel->getChildren()[0])->getString(), "0");
}

TEST_F(DisplaysTest, TheStaminaBarIsLaidOutOnceAndDetachedWithoutBeingDestroyed) {
    Layout* bar = game()->getStaminaBar();
    EXPECT_EQ(game()->getStaminaBar(), bar);
    EXPECT_EQ(bar->getContentSize(), engine::Size(385, 28));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(bar->getPosition(), Vec2(320, 108));

    const auto& children = bar->getChildren();  // drawing order: z 0 in arrival order, then the outline
    ASSERT_EQ(children.size(), 5u);
    auto* background = dynamic_cast<engine::DrawNode*>(children[0]);
    auto* fill = dynamic_cast<engine::DrawNode*>(children[1]);
    auto* caption = dynamic_cast<Label*>(children[2]);
    auto* value = dynamic_cast<Label*>(children[3]);
    auto* outline = dynamic_cast<engine::DrawNode*>(children[4]);
    ASSERT_TRUE(background && fill && caption && value && outline);
    EXPECT_EQ(outline->getLocalZOrder(), 10);
    EXPECT_EQ(background->getTriangles().colors.front(), engine::Color4F(engine::Color4B(46, 89, 21, 255)));
    EXPECT_EQ(outline->getTriangles().colors.front(), engine::Color4F(engine::Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(fill->getTriangles().vertices.empty());

    EXPECT_EQ(caption->getString(), "Stamina");
    EXPECT_EQ(caption->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(caption->getPosition(), Vec2(30, 14));
    EXPECT_EQ(value->getString(), "");
    EXPECT_EQ(value->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_EQ(value->getPosition(), Vec2(355, 14));
    for (Label* label : {caption, value}) {
        EXPECT_EQ(label->getFontSize(), 23.f);
        EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 255, 255, 255));
        EXPECT_EQ(label->getOutlineColor(), engine::Color4B(0, 0, 0, 255));
        EXPECT_EQ(label->getOutlineWidth(), 1.f);
    }

    Node* scene = newScene();
    scene->addChild(bar);
    game()->removeStaminaBar();
    EXPECT_EQ(bar->getParent(), nullptr);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(game()->getStaminaBar(), bar);
    EXPECT_EQ(bar->getChildren().size(), 5u);
}

}  // namespace
