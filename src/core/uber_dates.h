#pragma once
// The controller's date fields and the holiday flags other code reads.
#include "core/device_gate.h"

namespace hvx {

class UberCont;

void set_date_flags(UberCont& uc, const Date& d);

} // namespace hvx
