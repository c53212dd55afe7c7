#include "rooms/Table.h"
