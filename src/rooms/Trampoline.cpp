#include "rooms/Trampoline.h"
