#pragma once
// The short-lived effects, by family (kept for the code that names them here).
#include "world/effects.h"
