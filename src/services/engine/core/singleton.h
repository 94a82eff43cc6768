#pragma once
// The one instance of a service: made on first getInstance(), dropped by destroyInstance() so that the
// next use (a test, a new launch) starts from a fresh one.
//
// A service derives from Singleton<itself> and, when its constructor is private, befriends it; what
// dropping the instance means for the service's contents is said with the service.

namespace engine {

template <class T>
class Singleton {
  public:
    static T* getInstance() {
        if (!instance_) instance_ = new T();
        return instance_;
    }
    static void destroyInstance() {
        delete instance_;
        instance_ = nullptr;
    }

  protected:
    Singleton() = default;

  private:
    static inline T* instance_ = nullptr;
};

}  // namespace engine
