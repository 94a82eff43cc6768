#pragma once
// A card of the stage map: a 600 x 300 panel standing for a classroom stage, a manga chapter or the final
// chapter. It shows its picture, its title and, by its state, a lock or the stars of the best clear;
// a stage card also draws the path its zombie units walk and what the stage costs in stamina.
//
// A touch that ends on the card calls the tap callback with the card's state. A touch that turns into a
// drag of the list the card sits in is taken over by the list and calls nothing.

#include <functional>
#include <string>
#include <vector>

#include "progression/course_type.h"
#include "services/engine/core/geometry.h"
#include "services/engine/ui/layout.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class Course : public engine::Layout {
  public:
    using TapCallback = std::function<void(Course*, CourseState)>;

    // The final chapter's number: after every stage, one less than the largest int.
    static constexpr int kFinalMangaNumber = 2147483646;

    static Course* createStageCourse(const std::string& id, int roomNumber,
                                     const std::vector<engine::Vec2>& targets);
    static Course* createMangaCourse(const std::string& name, int position, const std::string& characterName);
    static Course* createFinalManga();

    const char* getTypeName() const override { return "Course"; }

    // Stores the state and shows it: a lock on a locked card; on a stage card the locked, empty or
    // starred stars picture. A value outside Locked to FiveStars is only stored.
    void setCourseState(CourseState state);
    CourseState getCourseState() const { return state_; }

    static float courseContainerHeight();

    // The zombie units' path through `targets` (grid corners, 0 to 5) scaled into `area`: purple dots
    // every 5 points from the entry corner to the battle's end point, on a picture 20 points larger than
    // the area, shown flipped the right way up at opacity 125 and anchored at its centre.
    static engine::Sprite* createZombiesPath(const std::vector<engine::Vec2>& targets,
                                             const engine::Size& area);

    void setTapCallback(TapCallback callback) { tapCallback_ = std::move(callback); }

    // The room id, the chapter name, or "funatsu" for the final chapter.
    const std::string& getName() const { return name_; }
    // The room number, the chapter position, or kFinalMangaNumber.
    int getNumber() const { return number_; }
    CourseType getType() const { return type_; }
    const std::string& getCharacterName() const { return characterName_; }

  protected:
    Course() = default;
    bool initStage(const std::string& id, int roomNumber, const std::vector<engine::Vec2>& targets);
    bool initManga(const std::string& name, int position, const std::string& characterName,
                   const std::string& pictureName, const std::string& title);

  private:
    // Allocates without throwing and runs `init` on the new card; nothing when either fails.
    template <typename Init>
    static Course* make(Init init);

    // The panel: its size, background and the touch that calls the tap callback.
    bool initCard(const std::string& name, int number, CourseType type);
    // The picture scaled to the card's width, standing on the card's bottom edge; returns it.
    engine::Sprite* addPicture(const std::string& frameName, int zOrder);
    // The title background at the card's top, the title over it and the lock beside the title.
    void addTitle(const std::string& backgroundFrame, int backgroundZ, const std::string& title);
    void addStaminaCost(const std::string& courseId);

    std::string name_;
    int number_ = 0;
    CourseType type_ = CourseType::StageCourse;
    CourseState state_ = CourseState::Unlocked;
    std::string characterName_;
    engine::Sprite* lock_ = nullptr;
    // Stage cards only.
    engine::Sprite* stars_ = nullptr;
    TapCallback tapCallback_;
};
