#include "frontend/back_button.h"

namespace hvx {

HVX_REGISTER(BackButton)

} // namespace hvx
