#pragma once
// The boss pieces other code draws or tests for: the scene after a won
// run, the second seat fight's arena and death, the hunter's flight and
// the dog's death blast, each with its boss.
#include "bosses/after_win.h"
#include "bosses/hunter.h"
#include "bosses/nothing2.h"
#include "bosses/scrap_boss.h"
