#include "frontend/back_button.h"

namespace hvx {

HVX_REGISTER(BackButton, Instance)

} // namespace hvx
