#pragma once
// The run-history screen. Thin for now.
#include "engine/instance.h"

#include <string>

namespace hvx {

class DailyList : public Instance {
    HVX_OBJECT(DailyList, Instance)
public:
    std::string viewtype = "daily"; // or "weekly"
};

} // namespace hvx
