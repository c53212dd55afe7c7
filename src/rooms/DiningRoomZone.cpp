#include "rooms/DiningRoomZone.h"
