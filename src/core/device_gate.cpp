/*
 * Answers questions about the device by forwarding to the engine's system layer; today() keeps
 * just the date part of the local reading.
 */
#include "core/device_gate.h"

#include "engine/os/datetime.h"
#include "engine/os/system.h"

namespace hvx {

std::string device_local_id(const std::string& data_dir) { return device_id(DataFolders(data_dir)); }

std::string system_language_code() { return system_language(); }

Date today() {
    const DateTime now = datetime_now();
    return {now.day, now.month, now.year};
}

} // namespace hvx
