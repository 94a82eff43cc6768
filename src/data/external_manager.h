#pragma once
// The wall-clock source of stamina regeneration: absolute time in seconds since the Unix epoch, with the
// nanoseconds as the fraction. It reads the engine's clock, so tests and the runner can fix or move it.

class ExternalManager {
  public:
    static ExternalManager* getInstance();

    // The absolute time; logs "Chrono Time: %f" with it on every call.
    double getAbsoluteTime() const;

  private:
    ExternalManager() = default;
};
