// The game's one colour table: every colour the models, floors and drawn sprites use comes from here,
// so the look changes in one place. Entries are sRGB hex as a designer picks them; Srgb() gives the
// 0..1 channels that both the 3D items (vertex and item colours, linearised by the renderer) and the 2D
// overlay take.
//
// Floors are light and desaturated, what the player uses is saturated, so the interactive things stand
// out from what is walked on.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace frontend::palette {

// ---- floors and walls
inline constexpr std::uint32_t BATHROOM_FLOOR = 0xBFE3F2;
inline constexpr std::uint32_t PLAYGROUND_FLOOR = 0xC8E6B0;
inline constexpr std::uint32_t DINING_FLOOR = 0xF6D7B0;
inline constexpr std::uint32_t BEDROOM_FLOOR = 0xD9CCF0;
inline constexpr std::uint32_t HALL_FLOOR = 0xF3EDE2;
inline constexpr std::uint32_t PAVEMENT = 0xC9C4BC;
inline constexpr std::uint32_t PAVEMENT_JOINT = 0xA9A39A;
inline constexpr std::uint32_t WALL = 0x8C8FA6;
inline constexpr std::uint32_t WALL_TOP = 0xC3C6D8;

// ---- money
inline constexpr std::uint32_t COIN = 0xF5C542;
inline constexpr std::uint32_t COIN_RIM = 0xC9962B;
inline constexpr std::uint32_t COIN_SHINE = 0xFFF1B8;

// ---- characters
inline constexpr std::array<std::uint32_t, 5> SKIN{0xF8D5B8, 0xF1C09A, 0xD9A27A, 0xB57A52, 0x8A5A3C};
inline constexpr std::array<std::uint32_t, 6> HAIR{0x3B2A20, 0x6B4226, 0xC98B3C,
                                                   0xE8C96A, 0x1E1E24, 0xA0482C};
inline constexpr std::array<std::uint32_t, 8> CLOTHES{0xE8505B, 0x3F8EFC, 0x2DBE7E, 0xFFB020,
                                                      0x9B6BF2, 0xFF7FB0, 0x1FB5C9, 0xF26B2E};
inline constexpr std::array<std::uint32_t, 4> TROUSERS{0x34507A, 0x4A4A58, 0x6A4C8C, 0x2E6E5A};
inline constexpr std::uint32_t EYES = 0x22202A;
inline constexpr std::uint32_t CHEEK = 0xF29A9A;
inline constexpr std::uint32_t SHOE = 0x3A3340;
inline constexpr std::uint32_t PLAYER_SHIRT = 0xFFFFFF;
inline constexpr std::uint32_t PLAYER_APRON = 0x16A394;
inline constexpr std::uint32_t PLAYER_CAP = 0xF26B2E;
inline constexpr std::uint32_t PLAYER_TROUSERS = 0x2E3A59;
inline constexpr std::uint32_t MOTHER_DRESS = 0xB04A8C;
inline constexpr std::uint32_t FATHER_COAT = 0x4B6A88;
inline constexpr std::uint32_t FATHER_TIE = 0xE8505B;

// ---- furniture
inline constexpr std::uint32_t PORCELAIN = 0xF7F8FC;
inline constexpr std::uint32_t PORCELAIN_SHADE = 0xD8DEEA;
inline constexpr std::uint32_t WATER = 0x57B8F0;
inline constexpr std::uint32_t FOAM = 0xFFFFFF;
inline constexpr std::uint32_t CHROME = 0xB8C0CC;
inline constexpr std::uint32_t SLIDE_CHUTE = 0xF0503C;
inline constexpr std::uint32_t SLIDE_FRAME = 0x3F8EFC;
inline constexpr std::uint32_t LADDER = 0xFFC233;
inline constexpr std::uint32_t TRAMPOLINE_FRAME = 0x2DBE7E;
inline constexpr std::uint32_t TRAMPOLINE_MAT = 0x2B2D42;
inline constexpr std::uint32_t SPRING = 0xC9CED6;
inline constexpr std::uint32_t WOOD = 0xD99A5B;
inline constexpr std::uint32_t WOOD_DARK = 0x9C6538;
inline constexpr std::uint32_t STOOL = 0xFF9F43;
inline constexpr std::uint32_t PLATE = 0xFFFFFF;
inline constexpr std::uint32_t PLATE_RIM = 0x8FC4E8;
inline constexpr std::uint32_t BED_FRAME = 0xA8734A;
inline constexpr std::uint32_t SHEET = 0xFAFAF5;
inline constexpr std::uint32_t PILLOW = 0xFFFFFF;
inline constexpr std::uint32_t BLANKET = 0x7E8CF0;
inline constexpr std::uint32_t BLANKET_STRIPE = 0xB8C0FF;
inline constexpr std::uint32_t CASH_BOX = 0x3C8D5A;
inline constexpr std::uint32_t CASH_BOX_TOP = 0x58B27A;
inline constexpr std::uint32_t COUNTER = 0xE07A3A;
inline constexpr std::uint32_t COUNTER_TOP = 0xF6E3C6;
inline constexpr std::uint32_t BIN = 0x4CAF50;
inline constexpr std::uint32_t BIN_LID = 0x2F7D32;
inline constexpr std::uint32_t GATE = 0x5A6B7C;
inline constexpr std::uint32_t GATE_POST = 0xE8505B;
inline constexpr std::uint32_t DOOR_FRAME = 0xF5F1E8;
inline constexpr std::uint32_t RECEPTION_MAT = 0xF4B6B6;
inline constexpr std::uint32_t RETURN_MAT = 0xB6E8C8;
inline constexpr std::uint32_t FOOD_BUN = 0xE0A04A;
inline constexpr std::uint32_t FOOD_PATTY = 0x7A4028;
inline constexpr std::uint32_t FOOD_LETTUCE = 0x6CC04A;
inline constexpr std::uint32_t FOOD_CHICKEN = 0xD98A3A;
inline constexpr std::uint32_t FOOD_BONE = 0xF5EEDC;

// ---- screen and bubbles
inline constexpr std::uint32_t OUTLINE = 0x2B2D42;
inline constexpr std::uint32_t CLOUD = 0xFFFFFF;
inline constexpr std::uint32_t ANGRY = 0xE8404A;
inline constexpr std::uint32_t PROGRESS = 0x2DBE7E;
inline constexpr std::uint32_t PAY_RING = 0xFFB020;
inline constexpr std::uint32_t PAY_RING_EMPTY = 0x6A6259;
inline constexpr std::uint32_t STICK_FILL = 0xFFFFFF;

// 0..1 sRGB channels of a hex colour.
inline glm::vec3 Srgb(std::uint32_t hex) {
    return {float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f,
            float(hex & 0xFF) / 255.0f};
}

}  // namespace frontend::palette
