// The full-screen speech bubble: where the portrait, the bubble and the line go for each side in each
// style, the line's look, and the pictures left out for a speaker without a portrait or a missing frame.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "services/engine/assets/sprite_frame.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture2d.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/image_view.h"
#include "services/language_manager.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

using velmora_test::DialogueTest;
using velmora_testing::findAllOfType;
using velmora_testing::findFirstOfType;
using velmora_testing::showsFrame;

// The pictures of both styles, from the shipped sheets or, where they lack one, painted here.
void providePictures() {
    // Both sheets are loaded first, so the loop below paints only what they lack.
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("spritemaps/DialoguesSpriteMap-0001.plist");
    cache->addSpriteFramesWithFile("spritemaps/DialoguesEndingSpriteMap-0001.plist");
    for (const std::string folder : {"Dialogues", "DialoguesEnding"}) {
        for (const std::string picture :
             {"shujinkou.png", "nakamura.png", "fukidashi-left.png", "fukidashi-right.png"}) {
            const std::string name = folder + "/" + picture;
            // A shipped picture is kept; painting over it would make the test pass without the
            // real sheet.
            if (cache->getSpriteFrameByName(name)) continue;
            // A blank picture will do, because the cases check frame names, anchors and positions,
            // not pixels or sizes.
            engine::Texture2D* texture =
                engine::Texture2D::createPainted(300, 600, [] { return engine::Image(300, 600); });
            cache->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 300, 600)), name);
        }
    }
}

// The picture widget that shows `frameName`, or nothing.
engine::ImageView* pictureShowing(Dialogue* bubble, const std::string& frameName) {
    for (engine::ImageView* picture : findAllOfType<engine::ImageView>(bubble)) {
        // hasTexture() comes first, so a widget left without a picture is passed over before its
        // renderer is compared.
        if (picture->hasTexture() && showsFrame(picture->getVirtualRenderer(), frameName)) return picture;
    }
    // Null covers both a frame that is not shown and a bubble with no picture widgets.
    return nullptr;
}

// The pictures the bubble shows at all.
int picturesShown(Dialogue* bubble) {
    int shown = 0;
    for (engine::ImageView* picture : findAllOfType<engine::ImageView>(bubble))
        shown += picture->hasTexture();
    return shown;
}

// One row per side and style. The bubble's own anchor and position are the same in all rows and
// are checked directly in the test.
struct PlacementCase {
    const char* name;
    DialoguePosition position;
    bool ending;
    engine::Vec2 portraitAnchor;
    engine::Vec2 portraitAt;
    std::string bubbleFrame;
    engine::Vec2 textCentre;
};

// Lets googletest print the row's name when a case fails.
std::ostream& operator<<(std::ostream& out, const PlacementCase& c) {
    return out << c.name;
}

// In the normal style the portrait stands in the bottom corner of its side; in the ending style it
// is centred at the bottom. The same side also takes the opposite bubble picture in the ending
// style. The line follows the picture, not the side: fukidashi-right puts it at (320, 936) and
// fukidashi-left at (300, 956).
const PlacementCase kPlacements[] = {
    {"LeftNormal",
     DialoguePosition::Left,
     false,
     {0.f, 0.f},
     {0.f, 0.f},
     "Dialogues/fukidashi-right.png",
     {320.f, 936.f}},
    {"LeftEnding",
     DialoguePosition::Left,
     true,
     {0.5f, 0.f},
     {320.f, 0.f},
     "DialoguesEnding/fukidashi-left.png",
     {300.f, 956.f}},
    {"RightNormal",
     DialoguePosition::Right,
     false,
     {1.f, 0.f},
     {640.f, 0.f},
     "Dialogues/fukidashi-left.png",
     {300.f, 956.f}},
    {"RightEnding",
     DialoguePosition::Right,
     true,
     {0.5f, 0.f},
     {320.f, 0.f},
     "DialoguesEnding/fukidashi-right.png",
     {320.f, 936.f}},
};

class BubblePlacementTest : public DialogueTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(BubblePlacementTest, PlacesPortraitBubbleAndLineForTheSideAndStyle) {
    const PlacementCase& c = GetParam();
    launch();
    // Has to run after launch() and before create(), since the bubble is examined straight away,
    // without being added to a scene.
    providePictures();
    Dialogue* bubble = Dialogue::create("nakamura", "Class is in session.", c.position, c.ending);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getContentSize(), engine::Size(640.f, 1136.f));
    EXPECT_EQ(bubble->getAnchorPoint(), engine::Vec2(0.f, 0.f));
    EXPECT_TRUE(bubble->isClippingEnabled());
    // The portrait and the speech bubble, with both pictures found.
    EXPECT_EQ(picturesShown(bubble), 2);

    const std::string folder = c.ending ? "DialoguesEnding" : "Dialogues";
    engine::ImageView* portrait = pictureShowing(bubble, folder + "/nakamura.png");
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->getAnchorPoint(), c.portraitAnchor);
    EXPECT_EQ(portrait->getPosition(), c.portraitAt);

    engine::ImageView* frame = pictureShowing(bubble, c.bubbleFrame);
    ASSERT_NE(frame, nullptr);
    // The bubble hangs from the middle of the top edge, so its anchor is top centre whatever the
    // picture's height.
    EXPECT_EQ(frame->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
    EXPECT_EQ(frame->getPosition(), engine::Vec2(320.f, 1136.f));

    engine::Label* line = findFirstOfType<engine::Label>(bubble);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString(), "Class is in session.");
    EXPECT_EQ(line->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(line->getPosition(), c.textCentre);
    EXPECT_EQ(line->getFontSize(), 40.f);
    EXPECT_EQ(line->getFontName(), LanguageManager::getInstance()->getFontName(FontType::Speech));
    EXPECT_EQ(line->getTextColor(), engine::Color4B(0, 0, 0, 255));
    // Centred at x 320, a full line leaves 55 points on either side; centred at 300 it leaves 35
    // on the left and 75 on the right.
    EXPECT_EQ(line->getMaxLineWidth(), 530.f);
    EXPECT_EQ(line->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(line->getVerticalAlignment(), engine::TextVAlignment::Center);
    // The line is drawn above the pictures.
    EXPECT_EQ(bubble->getChildren().back(), line);
}

INSTANTIATE_TEST_SUITE_P(Rows, BubblePlacementTest, ::testing::ValuesIn(kPlacements),
                         velmora_test::caseName<PlacementCase>);

TEST_F(DialogueTest, ASpeakerWithoutAPortraitShowsOnlyTheBubbleAndTheLine) {
    launch();
    providePictures();
    // An empty name and the word EMPTY both mean that nobody is pictured.
    for (const std::string speaker : {"", "EMPTY"}) {
        for (const bool ending : {false, true}) {
            Dialogue* bubble = Dialogue::create(speaker, "...", DialoguePosition::Right, ending);
            ASSERT_NE(bubble, nullptr);
            // Counts widgets, not pictures: for these speakers no portrait widget is made at all.
            // The case below counts only pictures that have a texture.
            EXPECT_EQ(findAllOfType<engine::ImageView>(bubble).size(), 1u)
                << "'" << speaker << "' " << ending;
            const std::string frame =
                ending ? "DialoguesEnding/fukidashi-right.png" : "Dialogues/fukidashi-left.png";
            EXPECT_NE(pictureShowing(bubble, frame), nullptr);
            EXPECT_NE(findFirstOfType<engine::Label>(bubble), nullptr);
        }
    }
}

TEST_F(DialogueTest, AMissingPictureIsLeftOutAndTheLineStillShows) {
    launch();
    providePictures();
    // The name has no frame in the cache, so only the bubble picture can show.
    Dialogue* unknownSpeaker = Dialogue::create("nobody_we_know", "Who?", DialoguePosition::Left, false);
    ASSERT_NE(unknownSpeaker, nullptr);
    EXPECT_EQ(picturesShown(unknownSpeaker), 1);
    EXPECT_NE(pictureShowing(unknownSpeaker, "Dialogues/fukidashi-right.png"), nullptr);

    // Removed only after the first bubble was checked, because that one needs this frame. A normal
    // bubble on the left uses it, so the next one has its portrait but no bubble picture.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("Dialogues/fukidashi-right.png");
    Dialogue* noBubble = Dialogue::create("shujinkou", "Still here.", DialoguePosition::Left, false);
    ASSERT_NE(noBubble, nullptr);
    EXPECT_EQ(picturesShown(noBubble), 1);
    EXPECT_NE(pictureShowing(noBubble, "Dialogues/shujinkou.png"), nullptr);
    // Asserted before the text is read, since a missing label would be a null pointer there.
    ASSERT_NE(findFirstOfType<engine::Label>(noBubble), nullptr);
    EXPECT_EQ(findFirstOfType<engine::Label>(noBubble)->getString(), "Still here.");
}

}  // namespace
