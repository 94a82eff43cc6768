/*
 * Sets up a running game around a confirmation box and lets the tests act and look as a player
 * would. Each case starts with the shipped assets, a writable folder, English as the device
 * language and a visible banner, and ends by checking that no box still holds the banner before
 * the shared services are dropped. In between, a box is put into the scene and touched through the
 * event dispatcher, with a frame run after each action so that its effects are there on return.
 * The lookups go by type name and text, and the geometry checks compare places in world
 * coordinates.
 */
#include "confirmation_box_fixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "data/game_control.h"
#include "platform/advertising.h"
#include "platform/device.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/engine_setup.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/atomic_file.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/text/font_resolver.h"
#include "services/engine/text/text_layout_cache.h"
#include "services/engine/ui/image_view.h"
#include "services/language_manager.h"
#include "support/test_paths.h"
#include "testing/process_state.h"

// writable_ has to be set before this runs. The engine comes first, since the device settings, the
// banner and the base class's scene follow on it.
void ConfirmationBoxTest::SetUp() {
    ASSERT_FALSE(writable_.empty());
    engine::setUpEngine({{velmora_test::assetsDir()}, writable_});
    platform::Device::getInstance().setLanguageCode("en");
    platform::Device::getInstance().setRegion("US");
    // The banner is up before any box exists, so that a test can see it go and come back.
    platform::Advertising::getInstance().loadBanner(0);
    platform::Advertising::getInstance().showBanner();
    RunningSceneTest::SetUp();
}

void ConfirmationBoxTest::TearDown() {
    RunningSceneTest::TearDown();
    // Boxes that were never added to a scene may still wait in the pool. They have to be released
    // before the holds are counted, or each would count as one left open.
    engine::AutoreleasePool::getInstance().clear();
    // Every box made in the case has gone and given the banner back.
    EXPECT_EQ(BannerHold::openHolds(), 0);
    // These services live as long as the process, so whatever this case loaded or changed would
    // otherwise show up in the next one.
    velmora_testing::resetProcessState();
    LanguageManager::destroyInstance();
    GameControl::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::ShaderProgramCache::destroyInstance();
    engine::TextLayoutCache::shared().clear();
}

// Drops the two instances so that the next getInstance() builds them anew, after a test has
// changed settings or files they had already read.
void ConfirmationBoxTest::restartServices() {
    LanguageManager::destroyInstance();
    GameControl::destroyInstance();
}

// Only stores the setting. Call it before the language manager is first used, or follow it with
// restartServices().
void ConfirmationBoxTest::useLanguage(int gameLanguage) {
    engine::UserDefault::getInstance()->setIntegerForKey(LanguageManager::kLanguageSettingKey, gameLanguage);
}

void ConfirmationBoxTest::writeFile(const std::string& relative, const std::string& contents) const {
    // Lands below the writable folder, so the shipped assets stay untouched. Missing folders are
    // made first, because a file cannot be written into a folder that does not exist.
    const std::filesystem::path path = std::filesystem::path(writable_) / relative;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(engine::writeFileAtomically(path.string(), contents));
}

void ConfirmationBoxTest::writeStageUnlockCost(int cost) const {
    // The file holds this one parameter and nothing else; a cost of 5 becomes <value>5</value>.
    writeFile("parameters/Configuration.xml", "<Configuration><Parameter id=\"stage_unlock_cost\"><value>" +
                                                  std::to_string(cost) +
                                                  "</value></Parameter></Configuration>");
}

ConfirmationBox* ConfirmationBoxTest::show(ConfirmationBox* box) {
    // An EXPECT, because ASSERT cannot be used in a function that returns a value. A null box is
    // reported, not added, and returned as it is, so callers that go on to use it must expect
    // that.
    EXPECT_NE(box, nullptr);
    if (box) scene_->addChild(box, kBoxZOrder);
    step();
    return box;
}

void ConfirmationBoxTest::tap(const engine::Vec2& point) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Both phases carry the same touch id and point, which makes them one tap. Going through the
    // dispatcher lets the engine decide what lies at the point, instead of the test calling a
    // button directly.
    dispatcher->dispatchTouch(engine::EventTouch::Phase::Began, 1, point);
    dispatcher->dispatchTouch(engine::EventTouch::Phase::Ended, 1, point);
    step();
}

void ConfirmationBoxTest::tapCentreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    // The point is given in the node's own coordinates, counted from its lower left corner, so the
    // anchor plays no part: for a field of 200 by 80 it is (100, 40).
    tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
}

std::vector<engine::Button*> ConfirmationBoxTest::buttonsOf(const ConfirmationBox* box) {
    std::vector<engine::Button*> buttons;
    for (engine::Node* child : box->content->getChildren()) {
        // The exact type name is what makes the cast below valid. Only direct children of the
        // content are looked at, in the order the node keeps them.
        if (std::string(child->getTypeName()) == "Button")
            buttons.push_back(static_cast<engine::Button*>(child));
    }
    return buttons;
}

// Returns the first match, or null if no button has this caption. tapCentreOf() reads its node at
// once, so a caption that might be absent should be checked first.
engine::Button* ConfirmationBoxTest::buttonCaptioned(const ConfirmationBox* box, const std::string& caption) {
    for (engine::Button* button : buttonsOf(box)) {
        if (button->getTitleText() == caption) return button;
    }
    return nullptr;
}

engine::Label* ConfirmationBoxTest::labelWithText(const engine::Node* parent, const std::string& text) {
    for (engine::Node* child : parent->getChildren()) {
        // Labels inside nested panels are not found, because the search does not go below the
        // direct children.
        if (std::string(child->getTypeName()) != "Label") continue;
        auto* label = static_cast<engine::Label*>(child);
        if (label->getString() == text) return label;
    }
    return nullptr;
}

bool ConfirmationBoxTest::shows(const engine::ImageView* picture, const std::string& frameName) {
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // Compares the frame objects themselves, not their names. Testing `frame` first makes an
    // unknown name count as not shown, instead of matching a picture that has no frame either.
    return frame && picture->hasTexture() && picture->getVirtualRenderer()->getSpriteFrame() == frame;
}

std::string ConfirmationBoxTest::text(const std::string& key) {
    return LanguageManager::getInstance()->getStringForKey(key);
}

bool ConfirmationBoxTest::bannerVisible() const {
    return platform::Advertising::getInstance().isBannerVisible();
}

engine::Rect ConfirmationBoxTest::worldBox(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(0.f, 0.f));
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    // A negative scale can put the converted corners in reverse order: x values of 300 and 100
    // give a box that starts at 100 and is 200 wide. Two opposite corners are enough only as long
    // as the node is not rotated.
    return engine::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                        std::fabs(high.y - low.y));
}

namespace {

// Everything shown under `parent`; a panel is looked into rather than measured.
void collectShown(const engine::Node* parent, std::vector<const engine::Node*>& shown) {
    // Nodes without width or height, such as a label with no text, show nothing and are left out.
    // Nodes other than panels are measured as a whole, without a look at their children.
    for (const engine::Node* child : parent->getChildren()) {
        if (std::string(child->getTypeName()) == "Layout") {
            collectShown(child, shown);
        } else if (child->getContentSize().width > 0.f && child->getContentSize().height > 0.f) {
            shown.push_back(child);
        }
    }
}

}  // namespace

::testing::AssertionResult ConfirmationBoxTest::everythingInsideTheFrame(const ConfirmationBox* box) {
    // Relies on the box adding its frame as its first child; a change of that order would measure
    // against the wrong node.
    const engine::Rect frame = worldBox(box->getChildren().front());
    std::vector<const engine::Node*> shown;
    collectShown(box->content, shown);
    for (const engine::Node* node : shown) {
        const engine::Rect r = worldBox(node);
        // The comparisons are strict, so a node that just touches the frame's edge still counts as
        // inside. The first node that crosses any side ends the search and is named in the
        // failure.
        if (r.getMinX() < frame.getMinX() || r.getMaxX() > frame.getMaxX() || r.getMinY() < frame.getMinY() ||
            r.getMaxY() > frame.getMaxY()) {
            std::string what = node->getTypeName();
            if (what == "Label") what += " '" + static_cast<const engine::Label*>(node)->getString() + "'";
            return ::testing::AssertionFailure()
                   << what << " spans (" << r.getMinX() << ", " << r.getMinY() << ")-(" << r.getMaxX() << ", "
                   << r.getMaxY() << "), outside the frame (" << frame.getMinX() << ", " << frame.getMinY()
                   << ")-(" << frame.getMaxX() << ", " << frame.getMaxY() << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ConfirmationBoxTest::nearly(const engine::Vec2& actual,
                                                       const engine::Vec2& expected) {
    // Converted coordinates carry rounding errors, so each axis may be off by less than 0.001:
    // 210.0005 passes for 210, while 210.002 does not. A NaN fails, since no comparison with it is
    // true.
    if (std::fabs(actual.x - expected.x) < 1e-3f && std::fabs(actual.y - expected.y) < 1e-3f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

::testing::AssertionResult ConfirmationBoxTest::nearly(const engine::Size& actual,
                                                       const engine::Size& expected) {
    // A size is compared as a point, so both overloads share one tolerance and the failure prints
    // width and height as a pair.
    return nearly(engine::Vec2(actual.width, actual.height), engine::Vec2(expected.width, expected.height));
}
