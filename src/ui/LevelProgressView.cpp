/*
 * Counts a level's slots once a frame and writes the figures to the strip's widgets only when they
 * differ from those shown last. The game-init notice sets the captions and looks up the
 * GameProcess; until that lookup succeeds, OnFrame returns without touching a widget.
 * ReadLevelProgress does the counting and knows nothing of the view, so _shown is what carries
 * over from one frame to the next. The next-level button is a separate path: its click goes out on
 * the event bus as PressContinueEvent.
 */
#include "ui/LevelProgressView.h"

#include <fmt/format.h>

#include <cctype>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UiRect.h"
#include "frame/EventBus.h"
#include "frame/GameProcess.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/HierarchicalInteractionSlot.h"
#include "rooms/InteractionRoom.h"
#include "rooms/InteractionSlot.h"
#include "rooms/SlotPayZone.h"

namespace Gameplay::Level::UI {

using LevelEnvironment::Room::AbstractRoomInteractionSlot;
using LevelEnvironment::Room::VisitRoomType;
using Services::Data::Player::RoomInfo::SlotState;
using Services::Events::EventBus;
using Services::Events::GameInitCompleteEvent;

namespace {

// Room types without a case of their own share the home glyph, so a new type still shows
// something.
const char* GlyphOf(VisitRoomType room) {
    switch (room) {
        case VisitRoomType::BATHROOM:
            return "glyph:bath";
        case VisitRoomType::PLAYGROUND:
            return "glyph:slide";
        case VisitRoomType::DINING_ROOM:
            return "glyph:plate";
        case VisitRoomType::BEDROOM:
            return "glyph:bed";
        default:
            return "glyph:home";
    }
}

// The coins a slot for sale still misses: its pay zone's count, or its price when it has none.
int MissingCoins(const AbstractRoomInteractionSlot& slot) {
    // Stays null for a slot of neither type below as well as for one whose pay zone is absent;
    // both then fall back to the price.
    const LevelEnvironment::Room::SlotPayZone* zone = nullptr;
    if (auto* single = dynamic_cast<const LevelEnvironment::Room::InteractionSlot*>(&slot))
        zone = single->PayZone();
    else if (auto* table = dynamic_cast<const LevelEnvironment::Room::HierarchicalInteractionSlot*>(&slot))
        zone = table->PayZone();
    return zone ? zone->Cost() : slot.Price();
}

}  // namespace

// A slot in state WORK counts as bought and one in CAN_BUY competes for the next purchase; a slot
// in another state only raises the total. Null rooms and null slots are left out of the total too.
LevelProgress ReadLevelProgress(const GameProcess& process) {
    LevelProgress p;
    for (const LevelEnvironment::Room::InteractionRoom* room : process.Rooms()) {
        if (!room) continue;
        for (size_t i = 0; i < room->SlotCount(); ++i) {
            const AbstractRoomInteractionSlot* slot = room->SlotAt(i);
            if (!slot) continue;
            ++p.total;
            if (slot->State() == SlotState::WORK) ++p.bought;
            if (slot->State() != SlotState::CAN_BUY) continue;
            const int missing = MissingCoins(*slot);
            // A negative nextCost means no candidate yet, so the first slot for sale is taken
            // whatever it costs. The strict comparison keeps the earlier slot on a tie: with 8, 6
            // and 6 coins missing, the second slot's room gives the glyph.
            if (p.nextCost < 0 || missing < p.nextCost) {
                p.nextCost = missing;
                p.nextGlyph = GlyphOf(room->RoomType());
            }
        }
    }
    return p;
}

std::string LevelDisplayName(const std::string& sceneName) {
    if (sceneName == "GameTutorial") return "Tutorial";
    const size_t digits = sceneName.find_first_of("0123456789");
    // Only the first digit matters: "Level12" has it at index 5 and becomes "Level 12". A name
    // without digits, one that starts with a digit and one that already has a space there come
    // back unchanged.
    if (digits == std::string::npos || digits == 0 || sceneName[digits - 1] == ' ') return sceneName;
    return sceneName.substr(0, digits) + " " + sceneName.substr(digits);
}

void LevelProgressView::Reflect(engine::ComponentType<LevelProgressView>& t) {
    t.Field("_levelNameText", &LevelProgressView::_levelNameText)
        .Field("_progressText", &LevelProgressView::_progressText)
        .Field("_progressFill", &LevelProgressView::_progressFill)
        .Field("_nextText", &LevelProgressView::_nextText)
        .Field("_nextGlyph", &LevelProgressView::_nextGlyph)
        .Field("_nextPanel", &LevelProgressView::_nextPanel)
        .Field("_winLevelText", &LevelProgressView::_winLevelText)
        .Field("_nextLevelButton", &LevelProgressView::_nextLevelButton);
}

void LevelProgressView::OnCreate() {
    EventBus<GameInitCompleteEvent>::AddListener({this, &LevelProgressView::OnGameInit}, false);
    // The full width has to be read before OnFrame first resizes the fill; read later, a partly
    // filled bar would be taken for a full one.
    if (_progressFill) _fillWidth = _progressFill->Size().x;
    if (_nextLevelButton) {
        _nextLevelButton->ClickEvent.Subscribe(this, &LevelProgressView::OnClickNextLevel);
        // Held weakly so that OnDestroy can tell whether the button still exists before it
        // unsubscribes.
        _subscribedNext = _nextLevelButton;
    }
}

void LevelProgressView::OnClickNextLevel() {
    // Turned off before the notice is raised, so the button is already inactive while listeners
    // handle the press.
    if (engine::Button* b = _subscribedNext.Get()) b->SetInteractable(false);
    Services::Events::EventBus<Services::Events::PressContinueEvent>::RaiseRegistrationInfo({});
}

void LevelProgressView::OnDestroy() {
    EventBus<GameInitCompleteEvent>::RemoveListener({this, &LevelProgressView::OnGameInit});
    if (engine::Button* b = _subscribedNext.Get())
        b->ClickEvent.Unsubscribe(this, &LevelProgressView::OnClickNextLevel);
    _subscribedNext.Reset();
}

void LevelProgressView::OnGameInit(const GameInitCompleteEvent& evt) {
    if (_levelNameText) _levelNameText->SetText(LevelDisplayName(evt.SceneName));
    if (_winLevelText) _winLevelText->SetText(LevelDisplayName(evt.SceneName));
    // Kept as a weak reference: once the process is destroyed, Get() gives null and OnFrame stops
    // updating.
    _process = GetGameObject().GetEngine().FindObjectOfType<GameProcess>();
}

void LevelProgressView::OnFrame() {
    const GameProcess* process = _process.Get();
    if (!process) return;
    const LevelProgress now = ReadLevelProgress(*process);
    // The initial _shown holds -1 for both counts, which no reading can give, so the first frame
    // with a process fills the widgets even for a level at 0/0. The glyphs are compared as text,
    // not as pointers.
    if (now.bought == _shown.bought && now.total == _shown.total && now.nextCost == _shown.nextCost &&
        std::string_view(now.nextGlyph) == _shown.nextGlyph)
        return;
    _shown = now;
    if (_progressText) _progressText->SetText(fmt::format("{}/{}", now.bought, now.total));
    if (_progressFill && _fillWidth > 0.0f) {
        // With a full bar of 240 units and 7 of 24 slots bought, the fill becomes 70 units wide. A
        // level without slots gets an empty bar instead of a division by zero.
        const float share = now.total > 0 ? float(now.bought) / float(now.total) : 0.0f;
        _progressFill->SetSize({_fillWidth * share, _progressFill->Size().y});
    }
    // A cost of 0 still counts as for sale; only the negative marker hides the panel. While it is
    // hidden, the text and glyph keep their last values.
    if (_nextPanel) _nextPanel->SetActive(now.nextCost >= 0);
    if (now.nextCost >= 0) {
        if (_nextText) _nextText->SetText(fmt::format("{}$", now.nextCost));
        if (_nextGlyph) _nextGlyph->SetSprite(now.nextGlyph);
    }
}

}  // namespace Gameplay::Level::UI
