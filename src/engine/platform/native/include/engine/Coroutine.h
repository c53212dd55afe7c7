// The coroutine machinery the engine's tasks and sequences are built on: the standard library's.
#pragma once

#include <coroutine>
