# Shell functions of the scripts that run the program under a private X
# server. Source it; it sets a trap that ends the server and the program.

xvfb_pid=
program_pid=
xvfb_workdir=$(mktemp -d "${TMPDIR:-/tmp}/quillmarch-xvfb.XXXXXX")

stop_private_xvfb() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$xvfb_workdir"
}
trap stop_private_xvfb EXIT

# Starts Xvfb on a free display number and exports DISPLAY.
start_private_xvfb() {
  local display_number= display_fd
  mkfifo "$xvfb_workdir/display"
  exec {display_fd}<>"$xvfb_workdir/display"
  Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$xvfb_workdir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  read -r -t 30 display_number <&"$display_fd" || true
  exec {display_fd}<&-
  if [ -z "$display_number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$xvfb_workdir/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$display_number"
}

# Prints the main window's id once it is shown; fails when the program
# (process id $1) ends first or no window shows within 30 s.
wait_for_main_window() {
  local window= _
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Varnholt Quillmarch Brisk - ' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && { echo "$window"; return 0; }
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Saves the whole screen as a PNG file.
save_screen() {
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$1"
}

# Saves one window (its X id in $1) as a PNG file ($2).
save_window() {
  xwd -id "$1" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$2"
}
