#pragma once
// The level-up box: the screen over the stage map where the player spends the shared experience on the
// unlocked students (the protagonist and the class representative are not listed), one level at a time,
// or switches the automatic level-ups of the rewards screen on and off.
//
// A whole-screen dark surround that closes the box when a touch on it ends outside the inner picture;
// on it the picture and the content panel: the experience, the mode switch, the selected student's
// portrait between two arrows, the stats now and after the next level, the price and the level-up
// button. The caller adds the box at draw order 1136. The advertising banner stays hidden while the box
// lives, also under the boxes it opens.
//
// With no student to list (a player who left the first stage early) the panel stays empty and the
// arrows and the level-up button are disabled.

#include <functional>
#include <string>
#include <vector>

#include "progression/level_up_mode.h"
#include "services/banner_hold.h"
#include "services/engine/ui/layout.h"

namespace engine {
class Button;
class ImageView;
class Label;
}  // namespace engine

class LevelUpBox : public engine::Layout {
  public:
    static LevelUpBox* create();
    const char* getTypeName() const override { return "LevelUpBox"; }

    void setLevelUpMode(LevelUpMode mode);
    void showStudentStats(const std::string& student);
    void updateStudentStats();
    void updateExperience();
    // Removes the box, gives the banner back and runs `onClosed`; later calls do nothing.
    void closeBox();

    // Runs once the box has closed.
    std::function<void()> onClosed;

    LevelUpMode getLevelUpMode() const { return mode_; }
    const std::vector<std::string>& getStudents() const { return students_; }
    const std::string& getSelectedStudent() const { return student_; }
    bool isClosed() const { return closed_; }

  protected:
    LevelUpBox() = default;
    bool init() override;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

  private:
    // One stat row: its current value, the small arrow and the value after the next level.
    struct StatRow {
        engine::Label* current = nullptr;
        engine::ImageView* arrow = nullptr;
        engine::Label* next = nullptr;
    };

    void addSurround();
    void addContent();
    void addExperienceRow();
    void addModeSwitch();
    void addStudentPanel();
    void addStatRows();
    void addPriceRow();
    void addCloseButton();
    void addLevelUpButton();
    // A black label anchored on its left side (or its centre), added to the content panel.
    engine::Label* addLabel(const std::string& text, float size, float x, float y, bool centred = false);

    void toggleMode();
    // Moves the selection by `step` (−1 or +1), wrapping around the list.
    void selectNeighbour(int step);
    void pressLevelUp();
    void showMessage(const std::string& textKey);
    void showNoStudent();
    void setStatRow(StatRow& row, const std::string& now, const std::string& next, bool hasNext);

    BannerHold bannerHold_;
    std::string font_;
    std::vector<std::string> students_;
    int selected_ = 0;
    LevelUpMode mode_ = LevelUpMode::Manual;
    std::string student_;
    bool closed_ = false;

    engine::ImageView* picture_ = nullptr;
    engine::Layout* content_ = nullptr;
    engine::Label* experienceLabel_ = nullptr;
    engine::Button* modeSwitch_ = nullptr;
    engine::ImageView* portrait_ = nullptr;
    engine::Button* leftArrow_ = nullptr;
    engine::Button* rightArrow_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    StatRow rows_[4];
    engine::Label* priceLabel_ = nullptr;
    engine::Button* levelUpButton_ = nullptr;
};
