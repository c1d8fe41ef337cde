#pragma once
// The run-history screen. Thin for now.
#include "engine/instance.h"

namespace hvx {

class DailyList : public Instance {
    HVX_OBJECT(DailyList, Instance)
public:
};

} // namespace hvx
