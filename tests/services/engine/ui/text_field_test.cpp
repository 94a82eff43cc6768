// The one-line text field typed through its headless keyboard entry points.

#include "services/engine/ui/text_field.h"

#include "services/engine/scene/label.h"
#include "services/engine/text/utf8.h"
#include "ui_test_support.h"

namespace {

using engine::Size;
using engine::TextField;
using engine::Vec2;

// Types into a one-line field through insertText and deleteBackward, with no real keyboard.
// makeField gives each test a field limited to 8 characters, and its listener records every event
// in events_. A field takes typed text only while attached, by a tap or by attachWithIME, so the
// tests attach before they type; setString works without that.
class TextFieldTest : public ui_test::UiTest {
  protected:
    TextField* makeField() {
        TextField* field = TextField::create("code", "", 30.f);
        // Switched off before the size is set, so the field keeps its 200 x 80 whatever text it
        // shows.
        field->ignoreContentAdaptWithSize(false);
        field->setContentSize(Size(200.f, 80.f));
        field->setPosition(320.f, 165.f);
        field->setMaxLengthEnabled(true);
        field->setMaxLength(8);
        field->setReturnType(TextField::KeyboardReturnType::DONE);
        field->addEventListener([this](engine::Ref*, TextField::EventType type) { events_.push_back(type); });
        scene_->addChild(field);
        return field;
    }
    std::vector<TextField::EventType> events_;
};

struct TypingCase {
    const char* label;
    std::vector<std::string> typed;
    std::string expected;
};

TEST_F(TextFieldTest, MaxLengthCountsCharactersNotBytes) {
    const TypingCase cases[] = {
        {"ascii cut at 8", {"ABCDEFGHIJ"}, "ABCDEFGH"},
        {"japanese cut at 8", {"あいうえおかきくけこ"}, "あいうえおかきく"},
        {"mixed, typed in pieces", {"AB", "漢字", "CDEF", "GH"}, "AB漢字CDEF"},
        {"exactly 8", {"12345678"}, "12345678"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.label);
        TextField* field = makeField();
        field->attachWithIME();
        // Inserted piece by piece, so the limit counts what is already there: 2 + 2 + 4 characters
        // make 8, and the last piece "GH" finds no room.
        for (const std::string& piece : c.typed) field->insertText(piece);
        EXPECT_EQ(field->getString(), c.expected);
        EXPECT_EQ(field->getStringLength(), engine::utf8Length(c.expected));
        field->removeFromParent();
    }
    TextField* field = makeField();
    // A limit of 0 is refused and the 8 from makeField stays in force.
    field->setMaxLength(0);
    EXPECT_EQ(field->getMaxLength(), 8);
    field->setString("ñññññññññññ");
    EXPECT_EQ(field->getString(), "ññññññññ") << "setString is cut too";
}

TEST_F(TextFieldTest, TypingNeedsAttachmentAndTheReturnKeyDetaches) {
    TextField* field = makeField();
    field->insertText("AB");
    EXPECT_EQ(field->getString(), "") << "not attached: ignored";
    tap({320, 165});
    EXPECT_TRUE(field->isAttachedWithIME());
    field->insertText("AB");
    // The line break acts as the return key: "C" goes in, the field detaches and "D" is dropped.
    // This gives one insert event followed by the detach event.
    field->insertText("C\nD");
    EXPECT_EQ(field->getString(), "ABC");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(events_, (std::vector<TextField::EventType>{
                           TextField::EventType::ATTACH_WITH_IME, TextField::EventType::INSERT_TEXT,
                           TextField::EventType::INSERT_TEXT, TextField::EventType::DETACH_WITH_IME}));
    EXPECT_EQ(field->getReturnType(), TextField::KeyboardReturnType::DONE);
}

TEST_F(TextFieldTest, DeleteBackwardRemovesOneCharacter) {
    TextField* field = makeField();
    field->attachWithIME();
    // The second character takes three bytes in UTF-8, and a single delete has to remove all of
    // them.
    field->insertText("a漢");
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "a");
    field->deleteBackward();
    // One delete more than there are characters; on an empty field it does nothing.
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "");
}

TEST_F(TextFieldTest, PlaceholderShowsWhileEmptyAndTextIsCentred) {
    TextField* field = makeField();
    engine::Label* label = field->getVirtualRenderer();
    EXPECT_EQ(label->getString(), "code");
    field->setTextColor(engine::Color4B(0, 0, 0, 255));
    field->setString("42");
    EXPECT_EQ(label->getString(), "42");
    EXPECT_EQ(label->getTextColor(), engine::Color4B(0, 0, 0, 255));
    // The middle of the 200 x 80 field.
    EXPECT_EQ(label->getPosition(), Vec2(100.f, 40.f));
    EXPECT_EQ(field->getContentSize(), Size(200.f, 80.f));
}

TEST_F(TextFieldTest, OnlyOneFieldIsAttached) {
    TextField* first = makeField();
    TextField* second = makeField();
    first->attachWithIME();
    // Attaching the second field takes the attachment away from the first without an explicit
    // detach.
    second->attachWithIME();
    EXPECT_FALSE(first->isAttachedWithIME());
    EXPECT_TRUE(second->isAttachedWithIME());
}

}  // namespace
