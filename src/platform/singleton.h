#pragma once
// The one instance of a platform stand-in, kept like the engine's services (engine::Singleton): made on
// first use, dropped by reset() so that the next use (a test, a new launch) starts from a fresh one. A
// stand-in derives from platform::Singleton<itself>; a private constructor befriends
// engine::Singleton<itself>, which makes the instance.

#include "services/engine/core/singleton.h"

namespace platform {

template <class T>
class Singleton {
  public:
    static T& getInstance() { return *engine::Singleton<T>::getInstance(); }
    static void reset() { engine::Singleton<T>::destroyInstance(); }

  protected:
    Singleton() = default;
};

}  // namespace platform
