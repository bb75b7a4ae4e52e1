#!/usr/bin/env bash
# tarvodb query over a demo library: the statistics by class add up to the library's
# own counts, one level down lists the direct subclasses, and --out writes a workbook.
set -euo pipefail
: "${TARVODB:?TARVODB must name the built tarvodb program}"
command -v sqlite3 >/dev/null || { echo "SKIP: sqlite3 is not installed"; exit 77; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-query.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
DB=$WORK/tarvo.dat
"$TARVODB" demo "$DB" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }
sum_column() { awk -F'\t' -v c="$1" 'NR > 1 { s += $c } END { print s + 0 }'; }

out=$("$TARVODB" query "$DB" 图书分类统计)
[[ $(head -1 <<<"$out") == $'分类编号\t分类名称\t册数\t金额' ]] || fail "titles: $(head -1 <<<"$out")"
# Every copy whose class is in the classification is counted under one top class.
classified=$(sqlite3 "$DB" "select count(*) from BookInfo where SortCode in (select SortCode from Type)")
[[ $(sum_column 3 <<<"$out") == "$classified" ]] || fail "册数 sum $(sum_column 3 <<<"$out") != $classified"
[[ $(($(wc -l <<<"$out") - 1)) == $(sqlite3 "$DB" "select count(*) from Type where ParentKey = '00'") ]] ||
  fail "not every top class is listed"

below=$("$TARVODB" query "$DB" 图书分类统计 --class I)
[[ $(($(wc -l <<<"$below") - 1)) == $(sqlite3 "$DB" \
  "select count(*) from Type where ParentKey = (select min(sKey) from Type where SortCode = 'I')") ]] ||
  fail "--class I does not list the subclasses of I"

year=$(date +%Y)
loans=$("$TARVODB" query "$DB" 期刊借还分类统计 --from "$year-01-01" --to "$year-12-31")
expected=$(sqlite3 "$DB" "select count(*) from BorrowInfo1 where State <> '预约' and BorrowDate between '$year-01-01' and '$year-12-31' and SortCode in (select SortCode from Type)")
[[ $(sum_column 3 <<<"$loans") == "$expected" ]] || fail "借书数 sum $(sum_column 3 <<<"$loans") != $expected"

"$TARVODB" query "$DB" 图书分类统计 --state 外借 --out "$WORK/stat.xlsx" >/dev/null
[[ $(head -c 2 "$WORK/stat.xlsx") == PK ]] || fail "--out wrote no workbook"
if "$TARVODB" query "$DB" 图书分类统计 --class 无此类 2>/dev/null; then fail "an unknown class was accepted"; fi
echo PASS
