#!/usr/bin/env bash
# A desk visit by keys on the demo library: reader, book, F2, the box answered with
# Enter; then another window opened and closed, and without the mouse the next
# reader and book scanned and confirmed: both loans are written.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"

HOME_DIR=$WORK/home
make_home "$HOME_DIR" demo
DB=$HOME_DIR/Data/tarvo.dat

pick_visitors "$DB" 2 2

open_loan() { test "$(sql "$DB" "select count(*) from BorrowInfo where Code = '$2' and Rcode = '$1' and State = '未还'")" = 1; }

start_display
start_program "$HOME_DIR" tarvo
log_in "$HOME_DIR"

step "open 借还图书 (Ctrl+F5); lend ${books[0]} to ${readers[0]}"
keys ctrl+F5
type_text "${readers[0]}"
keys Return
type_text "${books[0]}"
keys Return F2
wait_for "the box 借书成功 (信息)" 10 is_active "信息"
keys Return
wait_for "the open loan of ${books[0]} to ${readers[0]}" 5 open_loan "${readers[0]}" "${books[0]}"
is_active_prefix "$MAIN_TITLE" || fail "the main window did not get the keyboard back after the box"
screenshot after-first-loan

step "open 读者管理 (Ctrl+F4) and close it (Esc)"
keys ctrl+F4
sleep 0.5
screenshot reader-list-open
keys Escape
sleep 0.5
screenshot after-closing-reader-list

step "lend ${books[1]} to ${readers[1]} without touching the mouse"
type_text "${readers[1]}"
keys Return
type_text "${books[1]}"
keys Return F2
wait_for "the box after F2 of the second visit (信息): the keys typed after closing 读者管理 did not reach the desk" \
  5 is_active "信息"
keys Return
wait_for "the open loan of ${books[1]} to ${readers[1]}" 5 open_loan "${readers[1]}" "${books[1]}"
pass
