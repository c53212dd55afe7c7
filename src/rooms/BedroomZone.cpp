#include "rooms/BedroomZone.h"
