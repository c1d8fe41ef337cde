#include "frontend/daily_list.h"

namespace hvx {

HVX_REGISTER(DailyList)

} // namespace hvx
