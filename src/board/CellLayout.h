// Lays the board's cells out in rows: the board copies one cell template many times, and the
// copies need places of their own.
#pragma once

#include <glm/vec2.hpp>

#include "engine/game_object.h"

class CellLayout : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<CellLayout>& t);

    int columns = 3;
    glm::vec2 spacing{1, 1};  // distance between neighbouring cell centres, in local units

    // Places every child that is a cell, row by row from the top left, centred on this object.
    void Arrange();

    void Update() override { Arrange(); }
};
