#pragma once
// The one instance of a platform stand-in: made on first use, dropped by reset() so that the next use
// (a test, a new launch) starts from a fresh one. A stand-in derives from Singleton<itself>.

namespace platform {

template <class T>
class Singleton {
  public:
    static T& getInstance() {
        if (!instance_) instance_ = new T();
        return *instance_;
    }
    static void reset() {
        delete instance_;
        instance_ = nullptr;
    }

  protected:
    Singleton() = default;

  private:
    static inline T* instance_ = nullptr;
};

}  // namespace platform
