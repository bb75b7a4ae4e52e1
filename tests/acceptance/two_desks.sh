#!/usr/bin/env bash
# Two desks on one SQLite file, each program on a screen of its own. Desk A's copy is
# lent elsewhere after it was scanned, so A's confirmation refuses it and the box stays
# up; meanwhile desk B confirms a loan of another copy. B's loan must be written at
# once: a box shown while A holds the write lock would keep B waiting and failing.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"

LIMIT_S=3
HOME_DIR=$WORK/home
make_home "$HOME_DIR" demo
DB=$HOME_DIR/Data/tarvo.dat

pick_visitors "$DB" 3 2
reader_a=${readers[0]} reader_b=${readers[1]} elsewhere=${readers[2]}
book_a=${books[0]} book_b=${books[1]}

open_loans() { sql "$DB" "select count(*) from BorrowInfo where Code = '$2' and Rcode = '$1' and State = '未还'"; }

# open_desk READER BOOK: the desk window with one book scanned for the reader, not confirmed.
open_desk() {
  keys ctrl+F5
  type_text "$1"
  keys Return
  type_text "$2"
  keys Return
}

start_display
DISPLAY_A=$DISPLAY
start_program "$HOME_DIR" desk-a
log_in "$HOME_DIR"
step "desk A: $book_a scanned for $reader_a"
open_desk "$reader_a" "$book_a"

start_display
DISPLAY_B=$DISPLAY
start_program "$HOME_DIR" desk-b
log_in "$HOME_DIR"
step "desk B: $book_b scanned for $reader_b"
open_desk "$reader_b" "$book_b"

step "$book_a lent to $elsewhere by another connection"
sql "$DB" "begin immediate;
  insert into BorrowInfo (Code, Rcode, State, BorrowDate, ReturnDate, RenewTimes, ExceedDay, ExceedFund, Operator, IsPay)
    values ('$book_a', '$elsewhere', '未还', date('now', 'localtime'), date('now', 'localtime', '+30 days'), 0, 0, 0, 'other desk', 0);
  update BookInfo set IsOut = '外借', Borrowman = 'other desk' where Code = '$book_a';
  commit;"

step "desk A: F2, the refusal stays on screen"
export DISPLAY=$DISPLAY_A
keys F2
wait_for "desk A's refusal box (信息)" 10 window_exists "信息"
screenshot desk-a-refusal
[[ $(open_loans "$reader_a" "$book_a") == 0 ]] || fail "desk A lent $book_a although it was lent elsewhere"

step "desk B: F2 while A's box is open"
export DISPLAY=$DISPLAY_B
start=$(date +%s%N)
keys F2
deadline=$((SECONDS + LIMIT_S + 2))
until [[ $(open_loans "$reader_b" "$book_b") == 1 ]]; do
  if ((SECONDS >= deadline)); then
    fail "desk B's loan of $book_b was not written within $((LIMIT_S + 2)) s while desk A's refusal was open"
  fi
  sleep 0.1
done
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
step "desk B's loan written after ${elapsed_ms} ms (includes the key and the 0.3 s settle)"
((elapsed_ms <= LIMIT_S * 1000)) || fail "desk B's loan took ${elapsed_ms} ms (limit ${LIMIT_S} s)"
DISPLAY=$DISPLAY_A window_exists "信息" || fail "desk A's refusal was no longer on screen when B's loan was written"
wait_for "desk B's box 借书成功 (信息)" 5 is_active "信息"
screenshot desk-b-lent
keys Return

export DISPLAY=$DISPLAY_A
keys Return
[[ $(open_loans "$reader_a" "$book_a") == 0 ]] || fail "desk A lent $book_a after the refusal"
pass
