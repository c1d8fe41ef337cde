#pragma once
// The run's own kinds that other code names: the win seat (its own files).
#include "run/sit_down.h"
