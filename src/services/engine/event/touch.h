/*
 * Remembers where a touch began, where it is and where it was one move earlier, so that the last
 * step can be told from the whole path.
 */
#pragma once
// One finger on the screen, in design points (origin at the lower-left corner).

#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"

namespace engine {

class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Starting at (10, 10), moves to (13, 10) and then (20, 10) give a delta of (7, 0); the start
    // point stays (10, 10).
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    Touch() = default;
    bool init(int id, const Vec2& location) {
        id_ = id;
        // All three points begin equal, so the delta is zero until the first move.
        location_ = previous_ = start_ = location;
        return true;
    }

    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

inline Touch* Touch::create(int id, const Vec2& location) {
    return createWithInit<Touch>(id, location);
}

}  // namespace engine
