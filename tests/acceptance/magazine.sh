#!/usr/bin/env bash
# Two issues of a magazine catalogued by keys alone in 期刊编目: the first typed in full
# and made a current issue (现刊) with the arrow key on the issue radios; the second
# filled from the first by its ISSN, numbered again by Enter in the class box, given
# its own issue number. The catalogue then holds both as typed.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"

CLASS=G2
ISSN=1000-1234
TITLE=图书馆杂志
HOME_DIR=$WORK/home
make_home "$HOME_DIR" init
DB=$HOME_DIR/Data/tarvo.dat
[[ $(sql "$DB" "select count(*) from Type where SortCode = '$CLASS'") == 1 ]] ||
  fail "class $CLASS is not in the delivered classification"

start_display
map_chars "$TITLE"
start_program "$HOME_DIR" tarvo
log_in "$HOME_DIR"

wait_saved() {
  local deadline=$((SECONDS + 5))
  until [[ $(sql "$DB" "select count(*) from MagzInfo where Code = '$1'") == 1 ]]; do
    ((SECONDS < deadline)) || fail "the editor did not save $1; MagzInfo holds:
$(sql "$DB" "select Code, Name, Scode, PeriodNo, IsNew from MagzInfo order by Code")(end of rows)"
    sleep 0.1
  done
}

step "open 期刊编目 (Ctrl+F3), then 新增 (Alt+A)"
keys ctrl+F3
keys alt+a
wait_active "期刊信息"

step "issue 1: every box by Enter, 现刊 by the arrow key"
type_text M0001
keys Return
type_text "$ISSN"
# ISSN号 -> 统一刊号 -> 邮发代号 -> 分类号
keys Return Return Return
type_text "$CLASS"
# A valid class numbers the copy; Enter goes on to the title.
keys Return
type_text "$TITLE"
# 名称 -> 编辑部 -> 出版周期 -> 订购年度 -> 期号
keys Return Return Return Return
type_text 1
# 期号 -> the issue radios (过刊 chosen); the arrow chooses 现刊, which shows 总期号.
keys Return Left Return
type_text 101
keys alt+a
wait_saved M0001
is_active "期刊信息" || fail "after saving issue 1 the editor is not the active window"

step "issue 2: filled from issue 1 by the ISSN, numbered again, its own issue number"
type_text M0002
keys Return
type_text "$ISSN"
# Leaving the ISSN box copies issue 1; Enter in the class box numbers the copy anew.
keys Return Return Return Return
# 名称 -> 编辑部 -> 出版周期 -> 订购年度 -> 期号 (its text selected: typing replaces it)
keys Return Return Return Return
type_text 2
keys alt+s
wait_saved M0002
screenshot after-two-issues

step "check the catalogue"
year=$(date +%Y)
expected="M0001|$TITLE|$ISSN|$CLASS/1|1|101|1|$year
M0002|$TITLE|$ISSN|$CLASS/2|2|101|1|$year"
actual=$(sql "$DB" "select Code, Name, BookIsbn, Scode, PeriodNo, ZPeriodNo, IsNew, Orderyear from MagzInfo order by Code")
if [[ $actual != "$expected" ]]; then
  fail "MagzInfo is not as typed; expected:
$expected
found:
$actual"
fi
pass
