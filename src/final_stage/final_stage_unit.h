#pragma once
// A unit of the final stage. Its cost multiplier is a global of the class: a glove charge lowers it
// when the final stage starts, and entering the stage map sets it back to 1.

class FinalStageUnit {
  public:
    static float cost_multiplier;
};
