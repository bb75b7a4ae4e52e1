# shellcheck shell=bash
# Shared by the acceptance flows: a private X server with a window manager, a program
# folder of its own for each run, the program started and logged in, keys typed with
# xdotool, waits with a deadline, and the database read back with sqlite3.
#
# A flow sources this file after setting nothing but TARVO and TARVODB (the paths of
# the built programs). On failure it leaves its folder behind with screenshots and the
# program's output; on success the folder is removed, unless TARVO_ACCEPTANCE_KEEP is set.

set -euo pipefail

: "${TARVO:?TARVO must name the built tarvo program}"
: "${TARVODB:?TARVODB must name the built tarvodb program}"
BIN_DIR=$(dirname "$TARVO")
FLOW=$(basename "$0" .sh)
SKIP_CODE=77

for tool in Xvfb openbox xdotool sqlite3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"
    exit $SKIP_CODE
  fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-$FLOW.XXXXXX")
PIDS=()      # every process started here, ended in reverse order
DISPLAYS=()  # every X server started here
PASSED=0
STARTED=$SECONDS

cleanup() {
  local i
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    kill "${PIDS[i]}" 2>/dev/null || true
  done
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    wait "${PIDS[i]}" 2>/dev/null || true
  done
  if ((PASSED)) && [[ -z ${TARVO_ACCEPTANCE_KEEP:-} ]]; then
    rm -rf "$WORK"
  else
    echo "kept for inspection: $WORK (screenshots *.png, program output *.log)"
  fi
}
trap cleanup EXIT

step() { echo "[$FLOW $((SECONDS - STARTED))s] $*"; }

active_name() { xdotool getactivewindow getwindowname 2>/dev/null || echo "(no active window)"; }

screenshot() {
  local file="$WORK/$1.png"
  command -v import >/dev/null && import -window root "$file" 2>/dev/null && echo "screenshot: $file"
  return 0
}

# Stops the flow: says which step failed and what was on the screen.
fail() {
  echo "FAIL [$FLOW]: $*" >&2
  local d
  for d in "${DISPLAYS[@]}"; do
    echo "  active window on $d: $(DISPLAY=$d active_name)" >&2
    DISPLAY=$d screenshot "failure-screen${d#:}" >&2
  done
  exit 1
}

pass() {
  PASSED=1
  step "PASS ($((SECONDS - STARTED)) s)"
}

# start_display: a new X server on a free display (the server picks the number), with
# openbox managing it. Sets and exports DISPLAY; prints nothing.
start_display() {
  local fdfile
  fdfile=$(mktemp "$WORK/display.XXXX")
  Xvfb -displayfd 9 -screen 0 1280x800x24 -nolisten tcp 9>"$fdfile" >/dev/null 2>&1 &
  PIDS+=($!)
  local deadline=$((SECONDS + 10))
  until grep -q '^[0-9][0-9]*$' "$fdfile" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "Xvfb did not start"
    sleep 0.05
  done
  DISPLAY=":$(tr -d '\n' <"$fdfile")"
  export DISPLAY
  DISPLAYS+=("$DISPLAY")
  openbox --sm-disable >"$WORK/openbox${DISPLAY#:}.log" 2>&1 &
  PIDS+=($!)
  deadline=$((SECONDS + 10))
  until xdotool get_num_desktops >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "openbox did not take the display"
    sleep 0.05
  done
}

# map_chars TEXT...: binds every non-ASCII character of TEXT to a free key of the
# screen's keymap (two to a key, the second with Shift), before the program starts.
# Without it xdotool rebinds one spare key for each such character as it types, and a
# program that reads the changed keymap late takes the wrong character or none.
map_chars() {
  local km=$WORK/keymap${DISPLAY#:}.xkb ch syms=()
  while IFS= read -r ch; do
    [[ -n $ch ]] && syms+=("$(LC_ALL=C.UTF-8 printf 'U%04X' "'$ch")")
  done < <(printf '%s' "$*" | LC_ALL=C.UTF-8 grep -o '[^ -~]' | LC_ALL=C.UTF-8 sort -u)
  ((${#syms[@]})) || return 0
  xkbcomp -w0 -xkb "$DISPLAY" "$km" 2>/dev/null || fail "xkbcomp could not read the keymap"
  awk -v syms="${syms[*]}" '
    FNR == 1 { pass++ }
    /^xkb_keycodes/ { section = "codes" }
    /^xkb_symbols/ { section = "syms" }
    pass == 1 && section == "codes" && /^ *<I[0-9]+> *= *[0-9]+;/ {
      match($0, /<[^>]+>/); free[++nfree] = substr($0, RSTART, RLENGTH)
    }
    pass == 1 && section == "syms" && /^ *key +</ { match($0, /<[^>]+>/); used[substr($0, RSTART, RLENGTH)] = 1 }
    pass == 2 && section == "syms" && /^};/ {
      n = split(syms, s, " "); k = 0
      for (i = 1; i <= nfree && k < n; i++) {
        if (free[i] in used) continue
        line = "    key " free[i] " { [ " s[++k]
        if (k < n) line = line ", " s[++k]
        print line " ] };"
      }
      if (k < n) { print "map_chars: not enough free keys" > "/dev/stderr"; exit 1 }
    }
    /^};/ { section = "" }
    pass == 2 { print }
  ' "$km" "$km" >"$km.new" || fail "too many characters to bind: ${syms[*]}"
  xkbcomp -w0 "$km.new" "$DISPLAY" 2>/dev/null || fail "xkbcomp could not load the extended keymap"
}

# make_home DIR init|demo: a program folder with its own database.
make_home() {
  local dir=$1 kind=$2 item
  mkdir -p "$dir/Data"
  for item in ConSQL.ini Ime.DCT report help; do
    [[ -e $BIN_DIR/$item ]] && cp -r "$BIN_DIR/$item" "$dir/"
  done
  step "tarvodb $kind"
  "$TARVODB" "$kind" "$dir/Data/tarvo.dat" >"$dir/tarvodb.log" 2>&1 || fail "tarvodb $kind: $(cat "$dir/tarvodb.log")"
}

# sql DB QUERY: one query, rows as a|b|c lines.
sql() { sqlite3 -batch -cmd '.timeout 5000' "$1" "$2"; }

# idle_readers DB N: readers of the demo library who hold nothing and are in service.
idle_readers() {
  sql "$1" "select Code from ReaderInfo where coalesce(BookQty, 0) = 0 and coalesce(Isstop, 0) = 0
    order by Code limit $2"
}

# shelf_books DB N READER...: copies on the shelf, neither restricted nor reserved, that
# none of the readers ever had (so no question interrupts the desk).
shelf_books() {
  local db=$1 n=$2 readers
  shift 2
  readers=$(printf "'%s'," "$@")
  sql "$db" "select Code from BookInfo b where coalesce(IsOut, '') = '' and coalesce(IsLimit, '') = ''
    and not exists (select 1 from BorrowInfo l where l.Code = b.Code
                    and (l.State in ('未还', '预约') or l.Rcode in (${readers%,})))
    order by Code limit $n"
}

# wait_for DESCRIPTION SECONDS COMMAND...: polls until COMMAND succeeds.
wait_for() {
  local what=$1 limit=$2
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out after ${limit}s waiting for $what"
    sleep 0.1
  done
}

is_active() { [[ $(active_name) == "$1" ]]; }
is_active_prefix() { [[ $(active_name) == "$1"* ]]; }
# The window with that exact name exists and is shown.
window_exists() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

wait_active() { wait_for "the active window to be \"$1\"" "${2:-10}" is_active "$1"; }

# Keys and text go to whichever window has the keyboard, as a person's would.
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 40 -- "$1"; sleep 0.2; }

# start_program HOME LABEL: runs tarvo on that folder, returns at the log-in dialog.
start_program() {
  local home=$1 label=$2
  step "start tarvo ($label)"
  TARVO_HOME=$home LANG=C.UTF-8 LC_ALL=C.UTF-8 "$TARVO" >"$WORK/$label.log" 2>&1 &
  PIDS+=($!)
  wait_for "the log-in dialog 用户登陆 (program output: $WORK/$label.log)" 20 is_active "用户登陆"
}

# log_in HOME: operator Admin (first in the list), empty password, then the business
# date as offered; returns when the main window has the keyboard.
log_in() {
  local db=$1/Data/tarvo.dat corp
  step "log in as Admin"
  # The operator box has the keyboard; Enter walks name and password to 确定, and presses it.
  keys Return Return Return Return
  wait_active "业务日期"
  # Enter takes the date and moves to 确认; Enter presses it.
  keys Return Return
  corp=$(sql "$db" "select CorpName from AcctInfo order by Id limit 1")
  corp=${corp:-塔沃图书馆管理系统7}
  # The main window's title, for the flows to check that it has the keyboard.
  # shellcheck disable=SC2034
  MAIN_TITLE=$corp
  wait_for "the main window \"$corp\" to be active" 15 is_active_prefix "$corp"
}

# pick_visitors DB R B: R readers without loans and B free books of the demo library,
# into the arrays readers and books.
pick_visitors() {
  mapfile -t readers < <(idle_readers "$1" "$2")
  ((${#readers[@]} == $2)) || fail "the demo library has no $2 readers without loans"
  mapfile -t books < <(shelf_books "$1" "$3" "${readers[@]}")
  ((${#books[@]} == $3)) || fail "the demo library has no $3 free books"
}
