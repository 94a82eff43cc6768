#pragma once
// Stand-in for the offer-wall service: it is initialised once and told when use of the application
// begins and ends. Sessions are counted so a caller can see whether one is open.

#include "platform/call_log.h"
#include "platform/singleton.h"

namespace platform {

class OfferWall : public Singleton<OfferWall> {
  public:
    void initialise();
    void beginSession();
    void endSession();
    bool isInitialised() const { return initialised_; }
    bool isSessionOpen() const { return sessionOpen_; }
    int getSessionCount() const { return sessions_; }
    const CallLog& log() const { return log_; }

  private:
    bool initialised_ = false;
    bool sessionOpen_ = false;
    int sessions_ = 0;
    CallLog log_;
};

}  // namespace platform
