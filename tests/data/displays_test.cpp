// The currency panels and the stamina bar: built once, laid out as the menus expect, kept between scenes.
#include <algorithm>
#include <limits>

#include "game_control_fixture.h"
#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/render/scene_visitor.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/layout.h"
#include "support/running_scene.h"
#include "testing/scene_query.h"

namespace {

using engine::Label;
using engine::Layout;
using engine::Node;
using engine::Sprite;
using engine::Vec2;

// Owns the plain nodes the tests use as scenes, so a test decides exactly when a parent dies:
// clearing scenes_ drops the list's references while the panels stay with GameControl.
class DisplaysTest : public GameControlTest {
  protected:
    // The base has to run first, because its reset destroys the sprite frame cache and would take
    // frames loaded earlier with it. The sheet is named by its full path, since the search path
    // points at the temporary asset folder.
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            velmora_test::assetsDir() + "/spritemaps/InterfaceSpriteMap-0001.plist"));
    }

    // Scenes are released while GameControl and the panels it keeps still exist; the base then
    // destroys the singletons.
    void TearDown() override {
        scenes_.clear();
        GameControlTest::TearDown();
    }

    // The list holds a reference, so the returned pointer stays good after the autorelease pool is
    // emptied and until scenes_ is cleared.
    Node* newScene() {
        scenes_.emplace_back(Node::create());
        return scenes_.back().get();
    }

    std::vector<engine::RefPtr<Node>> scenes_;
};

// One row for each panel. Width, icon and countX describe the panel as built; anchor and position
// are checked only after addStoreDisplays has placed it.
struct PanelCase {
    const char* name;
    // Pointer to the getter, called as (game()->*c.get)(), so one loop can check every panel.
    Layout* (GameControl::*get)();
    float width;
    const char* icon;
    // In the panel's own coordinates: the left edge of the count, which is anchored at (0, 0.5).
    float countX;
    Vec2 anchor;
    Vec2 position;
};

// Anchors decide how the boxes meet. Exotic matter hangs from its right edge at 560 and covers x
// 515 to 560; energy drinks start from their left edge at 563 and cover 563 to 608, leaving a gap
// of 3 points. Gold is centred on 550 and covers 500 to 600 in the row above: y 60 to 110, against
// 10 to 60 for the other two.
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
        // Fatal on a mismatch, because the children are indexed below: icon first, count second.
        ASSERT_EQ(panel->getChildren().size(), 2u);

        auto* icon = dynamic_cast<Sprite*>(panel->getChildren()[0]);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.icon));
        EXPECT_EQ(icon->getAnchorPoint(), Vec2(1, 0.5f));
        // The icon's right edge ends one point before the middle: 100 / 2 - 1 = 49 for gold, 21.5
        // for the panels 45 wide. The gold count starts at 51, two points further on.
        EXPECT_EQ(icon->getPosition(), Vec2(c.width / 2 - 1, 25));

        auto* count = dynamic_cast<Label*>(panel->getChildren()[1]);
        ASSERT_NE(count, nullptr);
        // Building a panel leaves its count blank; the number arrives when the panels are added to
        // a scene or a counter is refreshed.
        EXPECT_EQ(count->getString(), "");
        EXPECT_EQ(count->getFontSize(), 20.f);
        EXPECT_EQ(count->getTextColor(), engine::Color4B(0, 0, 0, 255));
        EXPECT_EQ(count->getFontName(), LanguageManager::getInstance()->getFontName(FontType::General));
        EXPECT_EQ(count->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(count->getPosition(), Vec2(c.countX, 25));
    }
}

TEST_F(DisplaysTest, StoreDisplaysAreAddedAboveTheSceneAndShowTheCounts) {
    // Both amounts change before any panel is asked for, so the texts below show that adding the
    // displays fills in the current values, not just later changes.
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
    // Reads the second child, which is the count only while the icon frame is loaded; without it
    // the label moves to index 0.
    auto countOf = [this](Layout* (GameControl::*get)()) {
        return dynamic_cast<Label*>((game()->*get)()->getChildren()[1])->getString();
    };
    EXPECT_EQ(countOf(&GameControl::getGoldLayout), "120");
    // Nothing was added here: a fresh store already holds 2 exotic matter.
    EXPECT_EQ(countOf(&GameControl::getExoticMatterLayout), "2");
    EXPECT_EQ(countOf(&GameControl::getEnergyDrinksLayout), "4");

    // Gold and drinks refresh their count; exotic matter waits for its own refresh.
    game()->addGold(-20);
    game()->addEnergyDrinks(-1);
    game()->addExoticMatter(5);
    EXPECT_EQ(countOf(&GameControl::getGoldLayout), "100");
    EXPECT_EQ(countOf(&GameControl::getEnergyDrinksLayout), "3");
    EXPECT_EQ(countOf(&GameControl::getExoticMatterLayout), "2");
    // The 5 added above were stored at once but not shown; this call brings the text from 2 to 2 +
    // 5 = 7.
    game()->updateExoticMatterCounter();
    EXPECT_EQ(countOf(&GameControl::getExoticMatterLayout), "7");
}

// Follows one gold panel through three scenes by comparing pointers: a rebuilt panel would have a
// different address or miss the new parent.
TEST_F(DisplaysTest, RemovedPanelsAreKeptForTheNextScene) {
    Node* first = newScene();
    game()->addStoreDisplays(first);
    Layout* gold = game()->getGoldLayout();
    game()->removeStoreDisplays();
    EXPECT_EQ(gold->getParent(), nullptr);
    EXPECT_TRUE(first->getChildren().empty());

    // Drops references still waiting in the pool, so the panel survives only if GameControl holds
    // one of its own.
    engine::AutoreleasePool::getInstance().clear();
    Node* second = newScene();
    game()->addStoreDisplays(second);
    EXPECT_EQ(game()->getGoldLayout(), gold);
    EXPECT_EQ(gold->getParent(), second);

    // Adding to a third scene without removing moves the panels over.
    Node* third = newScene();
    // The panels must leave their old parent before joining the new one; the second scene ends up
    // empty, with no explicit removal in between.
    game()->addStoreDisplays(third);
    EXPECT_EQ(gold->getParent(), third);
    EXPECT_TRUE(second->getChildren().empty());
    // A null scene changes nothing: the panels are not even detached from where they are.
    game()->addStoreDisplays(nullptr);
    EXPECT_EQ(gold->getParent(), third);
}

// The shop never removes the panels: its scene goes with them still attached.
TEST_F(DisplaysTest, PanelsOutliveAFreedSceneThatStillHeldThem) {
    game()->addGold(7);
    game()->addStoreDisplays(newScene());
    // Emptying the pool first leaves scenes_ with the last reference to the scene, so the clear
    // below really destroys it.
    engine::AutoreleasePool::getInstance().clear();
    scenes_.clear();
    // A dying parent has to reset its children's parent pointer; a stale one would break the next
    // addStoreDisplays.
    for (const PanelCase& c : kPanels) EXPECT_EQ((game()->*c.get)()->getParent(), nullptr) << c.name;

    Node* next = newScene();
    game()->addStoreDisplays(next);
    EXPECT_EQ(game()->getGoldLayout()->getParent(), next);
    // Exactly the three panels, so nothing is lost or added twice after the first scene died.
    EXPECT_EQ(next->getChildren().size(), 3u);
    EXPECT_EQ(dynamic_cast<Label*>(game()->getGoldLayout()->getChildren()[1])->getString(), "7");
}

// The frames must go before the first call to the getter, since a panel is built once and would
// keep its icon. With no icon the label is the only child, so updateGoldCounter cannot rely on the
// count being the second one.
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
    // Anchored at its top centre, the bar hangs down from y 108 to 80 and runs from 320 - 192.5 =
    // 127.5 to 512.5.
    EXPECT_EQ(bar->getPosition(), Vec2(320, 108));

    const auto& children = bar->getChildren();  // drawing order: z 0 in arrival order, then the outline
    ASSERT_EQ(children.size(), 5u);
    auto* background = dynamic_cast<engine::DrawNode*>(children[0]);
    auto* fill = dynamic_cast<engine::DrawNode*>(children[1]);
    auto* caption = dynamic_cast<Label*>(children[2]);
    auto* value = dynamic_cast<Label*>(children[3]);
    auto* outline = dynamic_cast<engine::DrawNode*>(children[4]);
    // Checks every cast at once, before any of the pointers is used.
    ASSERT_TRUE(background && fill && caption && value && outline);
    // The higher z keeps the outline last in the child list whatever order the parts were added
    // in.
    EXPECT_EQ(outline->getLocalZOrder(), 10);
    EXPECT_EQ(background->getTriangles().colors.front(), engine::Color4F(engine::Color4B(46, 89, 21, 255)));
    EXPECT_EQ(outline->getTriangles().colors.front(), engine::Color4F(engine::Color4B(0, 0, 0, 255)));
    // The fill has no geometry, and the value no text, until updateStaminaTimer runs.
    EXPECT_TRUE(fill->getTriangles().vertices.empty());

    EXPECT_EQ(caption->getString(), "Stamina");
    EXPECT_EQ(caption->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(caption->getPosition(), Vec2(30, 14));
    EXPECT_EQ(value->getString(), "");
    EXPECT_EQ(value->getAnchorPoint(), Vec2(1, 0.5f));
    // Right-anchored at 385 - 30 = 355, so a longer text grows towards the caption and the right
    // margin stays at 30.
    EXPECT_EQ(value->getPosition(), Vec2(355, 14));
    for (Label* label : {caption, value}) {
        EXPECT_EQ(label->getFontName(), LanguageManager::getInstance()->getFontName(FontType::General));
        EXPECT_EQ(label->getFontSize(), 23.f);
        EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 255, 255, 255));
        EXPECT_EQ(label->getOutlineColor(), engine::Color4B(0, 0, 0, 255));
        EXPECT_EQ(label->getOutlineWidth(), 1.f);
    }

    Node* scene = newScene();
    scene->addChild(bar);
    // Only detaches: the same bar with all five children must come back from the getter even after
    // the pool is emptied.
    game()->removeStaminaBar();
    EXPECT_EQ(bar->getParent(), nullptr);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(game()->getStaminaBar(), bar);
    EXPECT_EQ(bar->getChildren().size(), 5u);
}

// The bar as a player sees it: attached to the running scene, drawn, and read back in design points.
class StaminaBarOnScreenTest : public DisplaysTest {
  protected:
    void SetUp() override {
        DisplaysTest::SetUp();
        scene_ = velmora_test::runEmptyDesignSizedScene();
    }

    // Advances the main loop by one frame of fixed length, so no test waits for real time.
    static void step() { engine::Director::getInstance()->mainLoop(1.f / 60.f); }

    // The world rectangle and the colour of everything `source` drew as flat triangles.
    struct Shape {
        engine::Rect bounds;
        engine::Color4F color;
        size_t order = 0;  // index of its first command in the frame
    };
    // Joins the bounds of all triangle commands from one node. Walking from the last command to
    // the first means the final assignments to color and order come from the node's earliest
    // command. If the node drew nothing, the limits keep their extreme starting values and the
    // rectangle matches no expected one.
    static Shape shapeOf(const engine::DrawList& list, const Node* source) {
        float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
        Shape shape;
        const auto& commands = list.getCommands();
        // The test reads i before lowering it, so three commands are visited as 2, 1, 0 and an
        // empty list is skipped without the unsigned index wrapping inside the body.
        for (size_t i = commands.size(); i-- > 0;) {
            const auto& command = commands[i];
            if (command.source != source || command.kind != engine::DrawList::Command::Kind::Triangles)
                continue;
            for (const Vec2& v : command.triangles.vertices) {
                minX = std::min(minX, v.x);
                maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y);
                maxY = std::max(maxY, v.y);
            }
            shape.color = command.triangles.colors.front();
            shape.order = i;
        }
        shape.bounds = engine::Rect(minX, minY, maxX - minX, maxY - minY);
        return shape;
    }

    // Compares the four edges instead of origin and size, so the tolerance applies to each side
    // separately.
    static void expectRect(const engine::Rect& actual, const engine::Rect& expected, float tolerance) {
        EXPECT_NEAR(actual.getMinX(), expected.getMinX(), tolerance);
        EXPECT_NEAR(actual.getMinY(), expected.getMinY(), tolerance);
        EXPECT_NEAR(actual.getMaxX(), expected.getMaxX(), tolerance);
        EXPECT_NEAR(actual.getMaxY(), expected.getMaxY(), tolerance);
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(StaminaBarOnScreenTest, TheBarHangsBelowY108CentredAndFillsAsFarAsTheStaminaGoes) {
    // 3 of 5, 150 s of a 600 s period still to wait.
    game()->game_data["current_time_seeds"] = 3;
    // The last gain lies 450 s back in a 600 s period, which leaves the 150 s.
    game()->setLastAbsoluteTime(kStartTime - 450);
    Layout* bar = game()->getStaminaBar();
    scene_->addChild(bar);
    // Draws the fill and writes the value text from the numbers set above, so it comes after them
    // and before the frame is collected.
    game()->updateStaminaTimer(1.f / 60.f);
    step();

    const auto& children = bar->getChildren();
    ASSERT_EQ(children.size(), 5u);
    Node* background = children[0];
    Node* fill = children[1];
    auto* caption = dynamic_cast<Label*>(children[2]);
    auto* value = dynamic_cast<Label*>(children[3]);
    Node* outline = children[4];
    ASSERT_TRUE(caption && value);
    for (Node* node : {static_cast<Node*>(bar), background, fill, static_cast<Node*>(caption),
                       static_cast<Node*>(value), outline}) {
        EXPECT_TRUE(velmora_testing::isShown(node));
    }

    const engine::Rect barRect(127.5f, 80.f, 385.f, 28.f);
    expectRect(velmora_testing::worldBounds(bar), barRect, 1e-3f);

    engine::DrawList frame;
    engine::SceneVisitor::visit(*scene_, frame);
    const Shape backgroundShape = shapeOf(frame, background);
    const Shape fillShape = shapeOf(frame, fill);
    const Shape outlineShape = shapeOf(frame, outline);
    expectRect(backgroundShape.bounds, barRect, 1e-3f);
    EXPECT_EQ(backgroundShape.color, engine::Color4F(engine::Color4B(46, 89, 21, 255)));
    // Whole stamina points only: 385 * 3 / 5 = 231. The 450 s already waited add nothing to the
    // width.
    expectRect(fillShape.bounds, engine::Rect(127.5f, 80.f, 231.f, 28.f), 1e-3f);
    EXPECT_EQ(fillShape.color, engine::Color4F(engine::Color4B(107, 207, 49, 255)));
    expectRect(outlineShape.bounds, barRect, 1.f);  // a one-point line on the panel's edge
    EXPECT_EQ(outlineShape.color, engine::Color4F(engine::Color4B(0, 0, 0, 255)));
    // Background, then fill over it, then the texts, and the outline over everything.
    EXPECT_LT(backgroundShape.order, fillShape.order);
    // The outline's first command is also the last of the whole frame, so it is a single command
    // with nothing drawn after it.
    EXPECT_EQ(outlineShape.order + 1, frame.getCommands().size());

    // The caption starts 30 points into the bar, the value ends 30 points before its end, both on its
    // middle line; the value shows at 0.8 while stamina is below the maximum.
    EXPECT_EQ(caption->getString(), "Stamina");
    EXPECT_EQ(value->getString(), "3/5 (25)");
    const engine::Rect captionRect = velmora_testing::worldBounds(caption);
    const engine::Rect valueRect = velmora_testing::worldBounds(value);
    EXPECT_NEAR(captionRect.getMinX(), 157.5f, 1e-3);
    EXPECT_NEAR(captionRect.getMidY(), 94.f, 1e-3);
    EXPECT_NEAR(valueRect.getMaxX(), 482.5f, 1e-3);
    EXPECT_NEAR(valueRect.getMidY(), 94.f, 1e-3);
    // worldBounds includes the scale and getContentSize does not, so their ratio reveals the 0.8.
    EXPECT_NEAR(valueRect.size.height, value->getContentSize().height * 0.8f, 1e-3);
    // An empty text would pass the overlap check below without proving anything.
    EXPECT_GT(valueRect.size.width, 0.f);
    EXPECT_LT(captionRect.getMaxX(), valueRect.getMinX()) << "the two texts must not overlap";

    // Full: the whole width is green and the value returns to its full size.
    game()->addStamina(2, false);
    game()->updateStaminaTimer(1.f / 60.f);
    step();
    engine::DrawList full;
    engine::SceneVisitor::visit(*scene_, full);
    // 3 + 2 reaches the maximum of 5, so the fill spans all 385 points, and the bracketed part of
    // the value disappears.
    expectRect(shapeOf(full, fill).bounds, barRect, 1e-3f);
    EXPECT_EQ(value->getString(), "5/5");
    EXPECT_NEAR(velmora_testing::worldBounds(value).size.height, value->getContentSize().height, 1e-3);
    EXPECT_NEAR(velmora_testing::worldBounds(value).getMaxX(), 482.5f, 1e-3);
}

}  // namespace
