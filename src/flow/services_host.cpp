/*
 * Logs each message's text, then hands it to the dialog service.
 */
#include "flow/services_host.h"

#include "engine/log.h"

namespace hvx {

void ServicesHost::show_message(const std::string& text) {
    log_info("message: " + text);
    s_.dialogs.message(text);
}

} // namespace hvx
