#pragma once
// What the game asks of the device: its id, its language and today's date.
// Thin for now; the platform layer takes these over.
#include <string>

namespace hvx {

struct Date {
    int day = 1, month = 1, year = 2000;
};

// A random id made once per install and kept in the data folder; never a
// hardware id.
std::string device_local_id(const std::string& data_dir);
// The system language as a two-letter code ("en" when unknown).
std::string system_language_code();
Date today();

} // namespace hvx
