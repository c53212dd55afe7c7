#include "lobby/FloorLine.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/NavMesh.h"

namespace LevelEnvironment {

namespace {
constexpr float ON_FLOOR_GAP_SQR = 0.04f;  // squared metres a place may lie from the floor's nearest point

glm::vec3 Ground(glm::vec3 v, glm::vec3 fallback) {
    v.y = 0.0f;
    return glm::length(v) > 1e-4f ? glm::normalize(v) : fallback;
}
}  // namespace

void FloorLine::Reset(const Shape& shape, const engine::NavMesh* mesh) {
    _shape = shape;
    _shape.spacing = std::max(shape.spacing, 1e-3f);
    _shape.rowLength = std::max(shape.rowLength, 0);
    _along = Ground(shape.along, glm::vec3(1.0f, 0.0f, 0.0f));
    _across = Ground(shape.across, glm::vec3(_along.z, 0.0f, -_along.x));
    _mesh = mesh;
    _places.clear();
    _cells.clear();
    _taken.clear();
    _onFloor.clear();
    _walkable.clear();
    _row = 0;
    _rowLength = _shape.rowLength;
    _rowsDone = false;
    _full = false;
    _heading = {0, 1};
}

glm::vec3 FloorLine::At(Cell c) const {
    return _shape.origin + _along * (_shape.spacing * static_cast<float>(c.column)) +
           _across * (_shape.spacing * static_cast<float>(c.row));
}

FloorLine::Cell FloorLine::LatticeCell(int index) const {
    if (_shape.rowLength == 0) return {0, index};  // one straight row
    const int row = index / _shape.rowLength;
    int column = index % _shape.rowLength;
    if (_shape.snake && row % 2 == 1) column = _shape.rowLength - 1 - column;
    return {row, column};
}

glm::vec3 FloorLine::Place(int index) {
    if (index <= 0) return _shape.origin;
    if (!_mesh) return At(LatticeCell(index));
    LayOutTo(static_cast<size_t>(index) + 1);
    return _places[static_cast<size_t>(index)];
}

bool FloorLine::OnFloor(Cell c) {
    const auto [it, inserted] = _onFloor.try_emplace(Key(c), false);
    if (!inserted) return it->second;
    const glm::vec3 at = At(c);
    if (const auto near = _mesh->FindNearest(at)) {
        const glm::vec2 gap(near->position.x - at.x, near->position.z - at.z);
        it->second = glm::dot(gap, gap) < ON_FLOOR_GAP_SQR;
    }
    return it->second;
}

bool FloorLine::Walkable(Cell from, Cell to) {
    if (Key(to) < Key(from)) std::swap(from, to);
    const int64_t key = Key(from) * 2 + (to.row != from.row ? 1 : 0);
    const auto [it, inserted] = _walkable.try_emplace(key, false);
    if (inserted) it->second = _mesh->Raycast(At(from), At(to));
    return it->second;
}

void FloorLine::Take(Cell c) {
    if (!_cells.empty()) {
        const Cell last = _cells.back();
        const Cell step{c.row - last.row, c.column - last.column};
        if (std::abs(step.row) + std::abs(step.column) == 1) _heading = step;
    }
    _taken.insert(Key(c));
    _cells.push_back(c);
    _places.push_back(At(c));
}

void FloorLine::LayOutTo(size_t count) {
    if (_places.empty()) Take({0, 0});  // the head stands where the designer put it
    while (_places.size() < count) {
        if (!_rowsDone && LayOutRow()) continue;
        _rowsDone = true;
        if (!_full && LayOutOnward()) continue;
        _full = true;
        _places.resize(count, _places.back());  // the rest of the line waits at its last place
    }
}

bool FloorLine::LayOutRow() {
    const int row = _row++;
    if (row > 2 * SEARCH_RADIUS) return false;
    const size_t before = _places.size();
    // A cell joins when it stands on the floor and a straight walk reaches it from a place of the line
    // beside it (the one before it in the row, or the one in the row before).
    auto joins = [&](Cell c) {
        if (Taken(c) || !OnFloor(c)) return false;
        for (const Cell n : {Cell{c.row - 1, c.column}, Cell{c.row, c.column - 1}, Cell{c.row, c.column + 1}})
            if (Taken(n) && Walkable(n, c)) return true;
        return false;
    };
    if (row == 0 && _rowLength == 0) {
        // The first row runs on until the floor ends; the rows after it are as long.
        int column = 1;
        while (column <= 4 * SEARCH_RADIUS && joins({0, column})) Take({0, column++});
        _rowLength = column;
        return _places.size() > before;
    }
    const bool back = _shape.snake && row % 2 == 1;
    for (int i = 0; i < _rowLength; ++i) {
        const Cell c{row, back ? _rowLength - 1 - i : i};
        if (joins(c)) Take(c);
    }
    if (row == 0) return true;  // the head alone is a row
    return _places.size() > before;
}

bool FloorLine::LayOutOnward() {
    const Cell last = _cells.back();
    auto free = [&](Cell from, Cell c) { return !Taken(c) && OnFloor(c) && Walkable(from, c); };
    // Straight on, else a turn: the one leading away from the head first, the `across` side on a tie.
    const Cell straight{last.row + _heading.row, last.column + _heading.column};
    Cell turnA{last.row + _heading.column, last.column - _heading.row};
    Cell turnB{last.row - _heading.column, last.column + _heading.row};
    auto far = [](Cell c) { return c.row * c.row + c.column * c.column; };
    if (far(turnB) > far(turnA) || (far(turnB) == far(turnA) && turnB.row > turnA.row))
        std::swap(turnA, turnB);
    for (const Cell c : {straight, turnA, turnB})
        if (free(last, c)) {
            Take(c);
            return true;
        }
    // A dead end: the free place nearest to the last one over the floor, through the line's own places.
    std::deque<Cell> open{last};
    std::unordered_set<int64_t> seen{Key(last)};
    while (!open.empty()) {
        const Cell at = open.front();
        open.pop_front();
        for (const Cell step :
             {_heading, Cell{_heading.column, -_heading.row}, Cell{-_heading.column, _heading.row},
              Cell{-_heading.row, -_heading.column}}) {
            const Cell n{at.row + step.row, at.column + step.column};
            if (std::max(std::abs(n.row - last.row), std::abs(n.column - last.column)) > SEARCH_RADIUS)
                continue;
            if (!seen.insert(Key(n)).second) continue;
            if (!OnFloor(n) || !Walkable(at, n)) continue;
            if (!Taken(n)) {
                Take(n);
                _heading = step;
                return true;
            }
            open.push_back(n);
        }
    }
    return false;
}

}  // namespace LevelEnvironment
