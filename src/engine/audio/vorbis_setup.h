#pragma once
// The Vorbis setup header, read before the system's decoder sees it. A
// codebook whose codeword lengths make no prefix code fails the decoder's
// set-up halfway, and its next attempt decodes with the half-built books
// and divides by zero: such a file is refused here instead.
#include <string>
#include <string_view>

namespace hvx {

// Why the setup packet (type 5) must not reach the decoder; empty when it
// may. The codebooks are read by the decoder's own rules, so a book it
// would refuse anyway is refused here too, and one it reads is never
// refused but for its code.
std::string vorbis_setup_problem(std::string_view packet);

// A testing aid: with the check off every setup packet passes, so a test
// can show what the decoder itself does with a hostile file (in a child).
void vorbis_setup_check_enable(bool on);

} // namespace hvx
