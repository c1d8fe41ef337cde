/*
 * Ties two text names of each statistic to its array in ProgressFields at compile time, so code
 * can loop over the statistics instead of naming every member. The controller's field table walks
 * this list and registers each member under the entry's `name`. The names are string literals and
 * the table is constant, so nothing here needs setting up first.
 */
#pragma once
#include "core/progress.h"

namespace hvx {

// The size 29 is written by hand and must follow the rows: a 30th row stops the build, while a
// removed row still compiles and leaves an unfilled entry at the end for the loops to meet.
inline constexpr std::array<StatDef, 29> kStatTable{{
    {"ctot_kill", "ctotkill", &ProgressFields::ctot_kill}, {"ctot_dead", "ctotdead", &ProgressFields::ctot_dead},
    {"ctot_loop", "ctotloop", &ProgressFields::ctot_loop}, {"ctot_time", "ctottime", &ProgressFields::ctot_time},
    {"ctot_wins", "ctotwins", &ProgressFields::ctot_wins}, {"ctot_uniq", "ctotuniq", &ProgressFields::ctot_uniq},
    {"ctot_runs", "ctotruns", &ProgressFields::ctot_runs}, {"ctot_days", "ctotdays", &ProgressFields::ctot_days},
    {"ctot_hard", "ctothard", &ProgressFields::ctot_hard}, {"ctot_strk", "ctotstrk", &ProgressFields::ctot_strk},
    {"cbst_kill", "cbstkill", &ProgressFields::cbst_kill}, {"cbst_diff", "cbstdiff", &ProgressFields::cbst_diff},
    {"cbst_loop", "cbstloop", &ProgressFields::cbst_loop}, {"cbst_time", "cbsttime", &ProgressFields::cbst_time},
    {"cbst_area", "cbstarea", &ProgressFields::cbst_area}, {"cbst_suba", "cbstsuba", &ProgressFields::cbst_suba},
    {"cbst_race", "cbstrace", &ProgressFields::cbst_race}, {"cbst_strk", "cbststrk", &ProgressFields::cbst_strk},
    {"cbst_fast", "cbstfast", &ProgressFields::cbst_fast}, {"hbst_kill", "hbstkill", &ProgressFields::hbst_kill},
    {"hbst_area", "hbstarea", &ProgressFields::hbst_area}, {"hbst_suba", "hbstsuba", &ProgressFields::hbst_suba},
    {"hbst_loop", "hbstloop", &ProgressFields::hbst_loop}, {"hbst_race", "hbstrace", &ProgressFields::hbst_race},
    {"dbst_kill", "dbstkill", &ProgressFields::dbst_kill}, {"dbst_area", "dbstarea", &ProgressFields::dbst_area},
    {"dbst_suba", "dbstsuba", &ProgressFields::dbst_suba}, {"dbst_loop", "dbstloop", &ProgressFields::dbst_loop},
    {"dbst_race", "dbstrace", &ProgressFields::dbst_race},
}};

} // namespace hvx
