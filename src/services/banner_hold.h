#pragma once
// Keeps the advertising banner hidden while at least one modal box is open.
//
// Each open box holds one BannerHold. Making one hides the banner; the banner is shown again when the
// last hold is released (by the box's closing, or by its destruction when it went away unanswered).
// Boxes opened from another box's hook therefore keep the banner hidden until the last one closes.

class BannerHold {
  public:
    BannerHold();
    ~BannerHold();
    BannerHold(const BannerHold&) = delete;
    BannerHold& operator=(const BannerHold&) = delete;

    // Gives the banner back when this was the last hold; later calls do nothing.
    void release();

    // Holds not yet released.
    static int openHolds();

  private:
    bool held_ = true;
};
