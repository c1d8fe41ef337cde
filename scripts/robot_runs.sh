# Shared by the scripts that let the robot play (soak, depth, frametimes); sourced, not run.

# robot_binary PRESET JOBS: builds the game unless $bin already names a binary, and sets $bin.
robot_binary() {
  [ -n "$bin" ] && return
  "$root/scripts/deps"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j"$2" --target halvorax >/dev/null
  bin="$root/build/$1/halvorax"
}

# fresh_data_dir DIR: a data folder whose save has the tutorial done, so a started run plays its level.
fresh_data_dir() {
  mkdir -p "$1"
  echo '{"game_tutorial":0}' >"$1/Halvorax.sav"
}
