#pragma once
// The Vorbis setup header, read before the system's decoder sees it. A
// codebook whose codeword lengths make no prefix code fails the decoder's
// set-up halfway, and its next attempt decodes with the half-built books
// and divides by zero: such a file is refused here instead.
#include <string>
#include <string_view>

namespace hvx {

// Why the setup packet (type 5) must not reach the decoder; empty when it
// may. Only what the decoder cannot survive is refused here: other damage
// is left for it to report.
std::string vorbis_setup_problem(std::string_view packet);

} // namespace hvx
