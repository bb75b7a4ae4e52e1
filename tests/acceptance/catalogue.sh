#!/usr/bin/env bash
# Three copies catalogued by keys alone in 图书编目: barcode, class, title and price
# typed into the book editor, 保存增加 (Alt+A) after each; the catalogue then holds
# them numbered 1, 2, 3 within their class.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"

CLASS=I2
codes=(A0001 A0002 A0003)
titles=(红楼梦 三国演义 "水浒传 第二版")
prices=(12.5 30 45.75)
HOME_DIR=$WORK/home
make_home "$HOME_DIR" init
DB=$HOME_DIR/Data/tarvo.dat
[[ $(sql "$DB" "select count(*) from Type where SortCode = '$CLASS'") == 1 ]] ||
  fail "class $CLASS is not in the delivered classification"

start_display
map_chars "${titles[@]}"
start_program "$HOME_DIR" tarvo
log_in "$HOME_DIR"

step "open 图书编目 (Ctrl+F2), then 新增 (Alt+A)"
keys ctrl+F2
keys alt+a
wait_active "图书信息"

for i in 0 1 2; do
  step "copy $((i + 1)): ${codes[i]} ${titles[i]} ${prices[i]}"
  type_text "${codes[i]}"
  # 书籍编号 -> 卷册号 -> ISBN号 -> 分类号
  keys Return Return Return
  type_text "$CLASS"
  # A valid class numbers the copy (书次号, 索书号); Enter goes on to 中文名称.
  keys Return
  type_text "${titles[i]}"
  # 中文名称 -> 原文名称, 出版社, 作者, 译者, six word lists, 出版日期, 登记日期 -> 书籍价格
  keys Return Return Return Return Return Return Return Return Return Return Return Return Return
  type_text "${prices[i]}"
  keys alt+a
  deadline=$((SECONDS + 5))
  until [[ $(sql "$DB" "select count(*) from BookInfo where Code = '${codes[i]}'") == 1 ]]; do
    ((SECONDS < deadline)) || fail "保存增加 did not save copy $((i + 1)) (${codes[i]}); BookInfo holds:
$(sql "$DB" "select Code, Name, SortCode, SortNum, Scode, BookPrice from BookInfo order by Code")(end of rows)"
    sleep 0.1
  done
  # The editor stays open for the next copy, with no box in front of it.
  is_active "图书信息" || fail "after saving copy $((i + 1)) the editor is not the active window"
done
screenshot after-three-copies

step "check the catalogue"
expected="A0001|红楼梦|I2|1|I2/1|12.5
A0002|三国演义|I2|2|I2/2|30.0
A0003|水浒传 第二版|I2|3|I2/3|45.75"
actual=$(sql "$DB" "select Code, Name, SortCode, SortNum, Scode, BookPrice from BookInfo order by Code")
if [[ $actual != "$expected" ]]; then
  fail "BookInfo is not as typed; expected:
$expected
found:
$actual"
fi
pass
