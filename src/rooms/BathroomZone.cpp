#include "rooms/BathroomZone.h"
