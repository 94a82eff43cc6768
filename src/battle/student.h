#pragma once
// The classroom student. Its cost multiplier is a global of the class: a glove charge lowers it when a
// stage starts, and entering the stage map sets it back to 1.

class Student {
  public:
    static float cost_multiplier;
};
