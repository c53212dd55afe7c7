// The places of a line or group of waiting characters, laid over the walkable floor: the parents' line
// at the return area, the children waiting at a gathering point (the reception, a room's exit, the
// return area).
//
// The places sit on a lattice of `spacing` around the origin: rows run along `along`, and the rows
// after the first lie one beside the other towards `across`. A row holds `rowLength` places (0: the
// first row runs on until the floor ends, and the rows after it are as long); a snaking line turns back
// at each row's end, a grid starts every row at the first column. With a navigation mesh a place must
// stand on the floor and be reached from a neighbouring place of the line by a straight walk over it:
// a place behind a wall or off the floor is skipped. When no further row fits, the line goes on from its
// last place: straight on, else turning (away from its head first), else to the free place nearest to
// it over the floor; only when no free floor is left within SEARCH_RADIUS places does the rest of the
// line wait at its last place. Without a mesh the places are the plain lattice.
//
// Places are laid out when first asked for and kept: a line is laid out once per level and rarely grows.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class NavMesh;
}

namespace LevelEnvironment {

class FloorLine {
  public:
    static constexpr int SEARCH_RADIUS = 32;  // lattice steps from the last place the search looks for floor

    struct Shape {
        glm::vec3 origin{0.0f};               // place 0, wherever it stands
        glm::vec3 along{1.0f, 0.0f, 0.0f};    // the first row's way from the origin; any length but 0
        glm::vec3 across{0.0f, 0.0f, -1.0f};  // where the next rows lie; any length but 0
        float spacing = 1.0f;                 // metres between neighbouring places, > 0
        int rowLength = 0;                    // places a row, >= 0; 0: as long as the first row runs
        bool snake = false;                   // every other row runs back (a line) or not (a grid)
    };

    // Forgets the places laid out; the next Place lays the line out again over `mesh` (may be none).
    void Reset(const Shape& shape, const engine::NavMesh* mesh);
    // Place `index` of the line (0 and below: the origin).
    glm::vec3 Place(int index);
    // The places laid out so far, first place first.
    const std::vector<glm::vec3>& Places() const { return _places; }
    const Shape& GetShape() const { return _shape; }
    const engine::NavMesh* Mesh() const { return _mesh; }

  private:
    struct Cell {
        int row = 0;
        int column = 0;
        bool operator==(const Cell&) const = default;
    };
    // Rows and columns stay within +-32767: the search never goes that far.
    static int64_t Key(Cell c) {
        return (static_cast<int64_t>(c.row + 32768) << 16) | static_cast<int64_t>(c.column + 32768);
    }

    void LayOutTo(size_t count);
    glm::vec3 At(Cell c) const;
    // Place `index` of the plain lattice, for a level without a mesh.
    Cell LatticeCell(int index) const;
    // The cell's place stands on the floor (cached).
    bool OnFloor(Cell c);
    // The straight walk between two neighbouring cells stays on the floor (cached).
    bool Walkable(Cell from, Cell to);
    bool Taken(Cell c) const { return _taken.count(Key(c)) > 0; }
    void Take(Cell c);
    // The next row of the lattice order; false when that row holds no place.
    bool LayOutRow();
    // One place after the rows: on from the last one; false when no free floor is left near it.
    bool LayOutOnward();

    Shape _shape;
    glm::vec3 _along{1.0f, 0.0f, 0.0f};
    glm::vec3 _across{0.0f, 0.0f, -1.0f};
    const engine::NavMesh* _mesh = nullptr;
    std::vector<glm::vec3> _places;
    std::vector<Cell> _cells;  // beside _places
    std::unordered_set<int64_t> _taken;
    std::unordered_map<int64_t, bool> _onFloor;
    std::unordered_map<int64_t, bool> _walkable;  // keyed by the pair, in either order
    int _row = 0;                                 // the next row the lattice order lays out
    int _rowLength = 0;                           // known once the first row is laid out
    bool _rowsDone = false;                       // no further row fits
    bool _full = false;                           // no free floor is left near the last place
    Cell _heading{0, 1};                          // the last step of the line, in cells
};

}  // namespace LevelEnvironment
