#include "rooms/Slide.h"
