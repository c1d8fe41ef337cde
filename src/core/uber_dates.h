#pragma once
// The controller's date fields and the holiday flags other code reads.
#include "engine/os/datetime.h"

namespace hvx {

class UberCont;

void set_date_flags(UberCont& uc, const DateTime& d);

} // namespace hvx
