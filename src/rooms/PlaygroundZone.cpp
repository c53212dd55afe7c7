#include "rooms/PlaygroundZone.h"
