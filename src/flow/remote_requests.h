#pragma once
// The controller's start-time requests (update information, the
// resource-pack extra list; the daily and weekly data go through hb_api)
// and what it does with their answers and with the update question.
#include "core/uber_cont.h"
#include "engine/world.h"

namespace hvx {

// Only the first five answers of the daily data, and of the weekly data,
// are handled; each may ask once more, so six requests of each at most.
inline constexpr double kRemoteAnswersHandled = 5;

double request_update_info(World& world);
double request_pack_extra_list(World& world);

// An answer (or a failed request) matched against the controller's four
// requests. Answers refused are logged and change nothing.
void scrUberContHttp(UberCont& uc, const HttpEvent& e);
// The answer to the update question: yes opens the download page.
void scrUberContDialog(UberCont& uc, const DialogEvent& e);

} // namespace hvx
