#include "modding/console.h"

#include "engine/fields.h"

namespace hvx {

HVX_REGISTER(Console)
HVX_FIELDS(Console, t) {
    // Null, or what the seed command was given; the run start checks it.
    t.value("seed", &Console::seed,
            [](const Value& v) { return v.is_null() || v.is_number() || v.is_string(); });
}

void Console::create() { persistent = true; }

} // namespace hvx
