// The cash box: the spot next to the return area where paid coins pile up until the player collects
// them.
//
// Design note
// - Coins land on a fixed grid of places computed once at Init from the box's pose: layer by layer
//   (up), each layer row by row (backwards from the origin), each row column by column (right), so
//   place index = layer * (x * z) + row * x + column.
// - A coin is counted only when it has landed and turned to the box's rotation; coins still flying are
//   not counted. The balance may exceed the grid: such coins are counted, then hidden and returned to
//   the pool, so the stack always holds min(balance, grid size) coins. Taking at a balance above the
//   grid hands out a fresh pooled coin placed above the full stack instead of popping one.
// - BalanceZeroEvent follows every write of a balance of 0 or less, which only taking can cause.
// - Pointers: the stack holds coins the box owns until GetMoney hands them out.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"

namespace LevelEnvironment::GameItems::Money {
class MoneyFactory;
class MoneyItem;
}  // namespace LevelEnvironment::GameItems::Money

namespace LevelEnvironment::Room {

// Three integers; scene files write { "x": 3, "y": 5, "z": 6 }.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;
    static void Reflect(engine::RecordType<Vector3Int>& t) {
        t.Field("x", &Vector3Int::x).Field("y", &Vector3Int::y).Field("z", &Vector3Int::z);
    }
};

class CashBox final : public engine::Component {
  public:
    static constexpr float RECEIVE_ROTATE_DURATION = 0.01f;  // seconds of the turn after landing

    static void Reflect(engine::ComponentType<CashBox>& t);

    void Init(GameItems::Money::MoneyFactory& moneyFactory);
    // The coin flies in (the standard item jump; `duration` has no effect) and is counted on landing.
    void ReceiveMoney(GameItems::Money::MoneyItem& item, float duration);
    // Hands one coin out, hidden, and counts it off; only while MoneyAmount() > 0 (none otherwise).
    GameItems::Money::MoneyItem* GetMoney();

    int MoneyAmount() const { return _myBalance; }
    engine::Transform& MoneyOrigin() const { return _myTransform ? *_myTransform : GetTransform(); }

    engine::Event<> BalanceZeroEvent;

    // Places of the grid: x * y * z of the capacity, fixed at Init (0 before).
    int MaxViewCapacity() const { return static_cast<int>(_moneyViePosition.size()); }

    // ---- for tests and tools
    size_t ShownCoinCount() const { return _moneyViewStack.size(); }
    // The world position of place `index` (0-based), as computed at Init.
    const glm::vec3& PlacePosition(int index) const {
        return _moneyViePosition.at(static_cast<size_t>(index));
    }

  private:
    void InitMoneyViewPositions();
    void SetMoneyAmount(int value);
    void OnCoinLanded(GameItems::Money::MoneyItem& item);
    const glm::vec3& GetItemPosition() const {
        return _moneyViePosition[static_cast<size_t>(_myBalance - 1)];
    }

    Vector3Int _capacity{3, 5, 6};                     // x columns, y layers, z rows; each >= 0
    glm::vec3 _itemOffsetDistance{0.86f, 0.3f, 0.6f};  // spacing: x columns, y layers, z rows (world units)
    int _myBalance = 0;                                // coins counted in the box
    engine::Transform* _myTransform = nullptr;         // taken in Init
    std::vector<GameItems::Money::MoneyItem*> _moneyViewStack;  // coins on places; back = top
    std::vector<glm::vec3> _moneyViePosition;                   // world position per place
    GameItems::Money::MoneyFactory* _moneyFactory = nullptr;    // none until Init
};

}  // namespace LevelEnvironment::Room
