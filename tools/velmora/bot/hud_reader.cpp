// The battle's counters, characters bar and toolbar.

#include <algorithm>
#include <cmath>

#include "bot/screen_parts.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/button.h"
#include "testing/scene_query.h"

namespace bot::parts {

namespace {

// The last whole number a label shows, or `fallback`.
int lastNumber(const engine::Label* label, int fallback = 0) {
    // Each unbroken run of digits counts as one number, so "3/25" gives 3 and 25 and the result is
    // 25. Text without a digit gives the fallback, which lets a caller tell "no number" from a
    // real 0.
    const std::vector<int> numbers = numbersIn(label->getString());
    return numbers.empty() ? fallback : numbers.back();
}

// Green plays no part in the test. A colour with zero alpha fails both this test and looksGray.
bool looksBlue(const engine::Color4F& colour) {
    return colour.b > 0.5f && colour.r < 0.5f && colour.a > 0.f;
}

// The channels are compared for exact equality, so even a slight tint fails. The strict bounds
// also leave out black, white and the shades close to them.
bool looksGray(const engine::Color4F& colour) {
    return colour.a > 0.f && colour.r > 0.2f && colour.r < 0.8f && colour.r == colour.g &&
           colour.g == colour.b;
}

}  // namespace

// Roles are told from position alone, since the labels carry nothing else that is checked here.
// The result is four counters in `screen`, or no change at all when the layout is not the expected
// one.
void readCounters(const engine::Node* systemInfo, Screen& screen) {
    // Two columns of two rows: the class's lives over the wave on the left, the cost over the exotic
    // matter on the right.
    std::vector<const engine::Label*> labels;
    for (const engine::Node* child : systemInfo->getChildren()) {
        if (const auto* label = as<engine::Label>(child, "Label")) labels.push_back(label);
    }
    // With any other number of labels the split into two pairs below would mix up the counters, so
    // `screen` keeps the values it had.
    if (labels.size() != 4) return;
    // Side by side in one node: their places in it order them as on screen.
    const auto leftOf = [](const engine::Label* a, const engine::Label* b) {
        return a->getPositionX() < b->getPositionX();
    };
    // The larger y comes first, as y grows upwards.
    const auto above = [](const engine::Label* a, const engine::Label* b) {
        return a->getPositionY() > b->getPositionY();
    };
    // Sorting by x puts the left column in the first two places; each pair is then sorted by
    // height. Labels at (0,0), (90,20), (0,20) and (90,0) end as (0,20), (0,0), (90,20), (90,0):
    // lives, wave, cost, exotic matter.
    std::sort(labels.begin(), labels.end(), leftOf);
    std::sort(labels.begin(), labels.begin() + 2, above);
    std::sort(labels.begin() + 2, labels.end(), above);
    screen.lives = lastNumber(labels[0]);
    const std::vector<int> wave = numbersIn(labels[1]->getString());
    if (wave.size() >= 2) {
        // Counting from the end keeps a number earlier in the text from shifting the pair: "3/10"
        // gives wave 3 of 10. With fewer than two numbers both fields stay as they were.
        screen.wave = wave[wave.size() - 2];
        screen.waveCount = wave.back();
    }
    screen.cost = lastNumber(labels[2]);
    screen.exoticMatter = lastNumber(labels[3]);
}

// `fullGauge` is both input and output: zero or less means not measured yet, and the length found
// is left in it for the following boxes and for later calls that pass the same variable.
void readCharactersBar(const engine::Node* bar, const PictureBook& pictures, float& fullGauge,
                       Screen& screen) {
    const engine::AffineTransform barToWorld = bar->getNodeToWorldTransform();
    for (const engine::Node* box : bar->getChildren()) {
        if (!isA(box, "Layout")) continue;
        BarBoxView view;
        const engine::Rect bounds = box->getBoundingBox();
        // The bounding box is in the space of the box's parent, so it is the bar's transform, not
        // the box's own, that takes its centre to the screen.
        view.point = barToWorld.apply(engine::Vec2(bounds.getMidX(), bounds.getMidY()));
        const engine::DrawNode* track = nullptr;
        const engine::DrawNode* fill = nullptr;
        for (const engine::Node* part : box->getChildren()) {
            if (const auto* sprite = as<engine::Sprite>(part, "Sprite")) {
                if (const std::string* character = pictures.portraitOf(sprite)) {
                    view.character = *character;
                    // A box that takes no drag shows its portrait grayed.
                    view.enabled = sprite->getColor() == engine::Color3B::white();
                }
            } else if (const auto* shape = as<engine::DrawNode>(part, "DrawNode")) {
                // The gauge: its gray track, and the fill drawn over it after it.
                if (looksGray(velmora_testing::drawnColour(shape))) {
                    // The track must come before the fill among the children: a shape that is not
                    // gray is ignored until a track has been met.
                    track = shape;
                } else if (track) {
                    fill = shape;
                }
            }
        }
        if (fullGauge <= 0.f) fullGauge = velmora_testing::drawnLineLength(track);
        // Without a fill the view keeps its defaults, an empty gauge that is not affordable.
        if (fill && fullGauge > 0.f) {
            // A fill 30 long against a full gauge of 120 reads as 0.25. The clamp keeps a fill
            // drawn slightly longer than the track at 1.
            view.gauge = std::clamp(velmora_testing::drawnLineLength(fill) / fullGauge, 0.f, 1.f);
            view.affordable = looksBlue(velmora_testing::drawnColour(fill));
        }
        // A box with an unknown portrait is listed too, with an empty character and `enabled` left
        // false.
        screen.bar.push_back(view);
    }
}

// Works in three passes: collect the buttons, match the counts to them, then move the points to
// the screen. The matching compares positions in the toolbar's own space, so it has to come before
// the move.
void readToolbar(const engine::Node* toolbar, const PictureBook& pictures, Screen& screen) {
    using Kind = ToolbarButtonView::Kind;
    // Several pictures can stand for one kind, as a button changes its look with its state. A
    // button whose picture is not in this table is left out of the view.
    const struct {
        Picture picture;
        Kind kind;
    } looks[] = {
        {Picture::PauseButton, Kind::Pause},   {Picture::PlayButton, Kind::Pause},
        {Picture::Speed, Kind::Speed},         {Picture::Speed2, Kind::Speed},
        {Picture::Speed3, Kind::Speed},        {Picture::Speed8, Kind::Speed},
        {Picture::Container, Kind::Container}, {Picture::ContainerEmpty, Kind::Container},
        {Picture::Flame, Kind::Flame},         {Picture::Shield, Kind::Shield},
    };
    std::vector<const engine::Label*> counts;
    // Entries already in the list are on screen coordinates; starting from here keeps them from
    // being matched or transformed again.
    const size_t first = screen.toolbar.size();
    for (const engine::Node* child : toolbar->getChildren()) {
        if (const auto* label = as<engine::Label>(child, "Label")) {
            // Labels are held back because one may come before its button among the children.
            counts.push_back(label);
            continue;
        }
        const auto* button = as<engine::Button>(child, "Button");
        if (!button) continue;
        for (const auto& look : looks) {
            if (!pictures.shows(button->getRendererNormal(), look.picture)) continue;
            ToolbarButtonView view;
            view.kind = look.kind;
            view.point = button->getPosition();
            view.shown = looksShown(button);
            screen.toolbar.push_back(view);
            // One view per button, even if two table rows were to match.
            break;
        }
    }
    // Each count sits under its button.
    for (const engine::Label* label : counts) {
        const float x = label->getPositionX();
        for (size_t i = first; i < screen.toolbar.size(); ++i) {
            ToolbarButtonView& view = screen.toolbar[i];
            // The tolerance of one unit absorbs small differences: a label at x 100.4 belongs to a
            // button at x 100. A label without digits leaves the count at -1, the mark for none.
            if (std::abs(view.point.x - x) < 1.f) view.count = lastNumber(label, -1);
        }
    }
    // Found in the bar's own space, the buttons are placed on screen at the end.
    const engine::AffineTransform barToWorld = toolbar->getNodeToWorldTransform();
    for (size_t i = first; i < screen.toolbar.size(); ++i) {
        screen.toolbar[i].point = barToWorld.apply(screen.toolbar[i].point);
    }
}

}  // namespace bot::parts
