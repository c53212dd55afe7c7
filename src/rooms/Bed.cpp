#include "rooms/Bed.h"
