/*
 * Keeps a whole-number percent from 0 to a maximum, shows it as a bar with a progress strip and a
 * knob, and lets a finger set it. Touch positions go through percentAt() to dragTo(), which stores
 * a changed percent and reports it. setPercent() ends in placeParts(), which positions strip and
 * knob; size changes and a new progress picture lead there too. A direct call of setPercent()
 * reports nothing.
 */
#include "services/engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "services/engine/core/log.h"
#include "services/engine/event/touch.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/widget_picture.h"

namespace engine {

Slider* Slider::create() {
    return createWithInit<Slider>();
}

bool Slider::init() {
    if (!Widget::init()) return false;
    bar_ = Sprite::create();
    progress_ = Sprite::create();
    ball_ = Sprite::create();
    if (!bar_ || !progress_ || !ball_) return false;
    // Anchored at its left middle, the strip keeps its left end at x = 0 and grows to the right.
    progress_->setAnchorPoint(Vec2(0.f, 0.5f));
    addChild(bar_, -3);
    addChild(progress_, -2);
    addChild(ball_, -1);
    setTouchEnabled(true);
    updateSizeFromRenderer();
    return true;
}

// ---- pictures ----

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    SpriteFrame* frame = findWidgetPicture("Slider", name, type);
    // A picture that is not found leaves the old one in place.
    if (!frame) return;
    bar_->setSpriteFrame(frame);
    updateSizeFromRenderer();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
    SpriteFrame* frame = findWidgetPicture("Slider", name, type);
    if (!frame) return;
    progressFrame_ = frame;
    placeParts();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
    // Pairs each name with the member it fills. An empty name or a failed lookup leaves that
    // member alone, so one knob picture can be changed without the others.
    const std::pair<const std::string*, RefPtr<SpriteFrame>*> slots[] = {
        {&normal, &ballNormal_}, {&pressed, &ballPressed_}, {&disabled, &ballDisabled_}};
    for (const auto& [name, slot] : slots) {
        if (name->empty()) continue;
        if (SpriteFrame* frame = findWidgetPicture("Slider", *name, type)) *slot = frame;
    }
    refreshPressState();
}

Size Slider::getVirtualRendererSize() const {
    return bar_ ? bar_->getContentSize() : Size();
}

void Slider::onSizeChanged() {
    placeParts();
}

// The bar fills the slider, the progress runs from its left end to the knob, the knob sits at the
// percent along the bar.
void Slider::placeParts() {
    if (!bar_) return;
    const Size& size = getContentSize();
    fitPicture(bar_, size, !isIgnoreContentAdaptWithSize());
    // setMaxPercent() refuses values under 1, so it cannot bring a zero into this division. A
    // percent of 25 with a maximum of 50 gives 0.5.
    const float fraction = static_cast<float>(percent_) / static_cast<float>(maxPercent_);
    if (progressFrame_) {
        // The full frame is set again each time and the cut is taken from its own rect, so cuts do
        // not add up: 200 wide at 0.25 shows the left 50.
        progress_->setSpriteFrame(progressFrame_);
        const Rect& rect = progressFrame_->getRect();
        if (progressFrame_->isRotated()) {
            // A frame stored rotated is not cut but squeezed as a whole to the fraction; the other
            // branch resets the scale to 1.
            progress_->setScale(fraction, 1.f);
        } else {
            progress_->setTextureRect(Rect(rect.origin, Size(rect.size.width * fraction, rect.size.height)));
            progress_->setScale(1.f);
        }
    }
    progress_->setPosition(0.f, size.height * 0.5f);
    ball_->setPosition(size.width * fraction, size.height * 0.5f);
}

void Slider::showKnob(SpriteFrame* frame) {
    // Without a frame the knob keeps the picture it has.
    if (frame) ball_->setSpriteFrame(frame);
}

void Slider::onPressStateChangedToNormal() {
    showKnob(ballNormal_);
}

void Slider::onPressStateChangedToPressed() {
    showKnob(ballPressed_ ? ballPressed_ : ballNormal_);
}

void Slider::onPressStateChangedToDisabled() {
    showKnob(ballDisabled_ ? ballDisabled_ : ballNormal_);
}

// ---- percent ----

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, maxPercent_);
    placeParts();
}

void Slider::setMaxPercent(int maxPercent) {
    if (maxPercent < 1) {
        log("Slider: maximum percent %d refused; give 1 or more", maxPercent);
        return;
    }
    maxPercent_ = maxPercent;
    // Fits the percent to the new maximum and moves the parts: 80 under a maximum of 50 becomes
    // 50, while 30 stays 30 but its knob moves because the fraction has changed.
    setPercent(percent_);
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    // The knob is centred on the bar's end at 0 and at the maximum, so part of it can lie outside
    // the slider's box; it is tested in its own space to be grabbed there too.
    const Vec2 local = ball_->convertToNodeSpace(worldPoint);
    const Size& knob = ball_->getContentSize();
    return Rect(0.f, 0.f, knob.width, knob.height).containsPoint(local);
}

int Slider::percentAt(const Vec2& worldPoint) const {
    const float width = getContentSize().width;
    // With no width there is no position to read, so the percent stays and the division is
    // avoided.
    if (width <= 0.f) return percent_;
    const float x = convertToNodeSpace(worldPoint).x;
    // At x = 150 on a slider 200 wide with a maximum of 10, 7.5 rounds to 8. Points beyond the
    // ends give 0 or the maximum.
    return static_cast<int>(std::lround(std::clamp(x / width, 0.f, 1.f) * static_cast<float>(maxPercent_)));
}

void Slider::report(EventType event) {
    if (!callback_) return;
    // The copy lets the listener replace callback_ while it is running.
    auto callback = callback_;
    callback(this, event);
}

void Slider::dragTo(const Vec2& worldPoint) {
    const int percent = percentAt(worldPoint);
    // Moves that round to the same percent are not reported.
    if (percent == percent_) return;
    // Stored before the report, so a listener reading the slider gets the new percent.
    setPercent(percent);
    report(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch) {
    if (!Widget::onTouchBegan(touch)) return false;
    // Reported before dragTo(), so listeners hear the press ahead of any percent change it causes.
    report(EventType::ON_SLIDEBALL_DOWN);
    dragTo(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch) {
    Widget::onTouchMoved(touch);
    dragTo(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch) {
    Widget::onTouchEnded(touch);
    report(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch) {
    Widget::onTouchCancelled(touch);
    // The percent the drag reached is kept; cancelling does not bring back the earlier one.
    report(EventType::ON_SLIDEBALL_CANCEL);
}

}  // namespace engine
