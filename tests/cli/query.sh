#!/usr/bin/env bash
# tarvodb query over a demo library: the statistics by class add up to the library's
# own counts, one level down lists the direct subclasses, and --out writes a workbook;
# the circulation queries list what the loans hold, to the screen, CSV or PDF.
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

# The circulation queries: the rows their windows show, to the screen or a file.
today=$(date +%F)
overdue=$("$TARVODB" query "$DB" overdue)
[[ $(($(wc -l <<<"$overdue") - 1)) == $(sqlite3 "$DB" \
  "select count(*) from BorrowInfo where State = '未还' and ReturnDate < '$today'") ]] || fail "overdue rows"
dept=$(sqlite3 "$DB" "select Department from ReaderInfo where Department <> '' limit 1")
"$TARVODB" query "$DB" loans --from "$year-01-01" --to "$today" --department "$dept" --state out \
  --out "$WORK/loans.csv" >/dev/null
expected=$(sqlite3 "$DB" "select count(*) from BorrowInfo b join ReaderInfo r on r.Code = b.Rcode where b.State = '未还' and b.BorrowDate between '$year-01-01' and '$today' and r.Department = '$dept'")
[[ $(($(wc -l <"$WORK/loans.csv") - 1)) == "$expected" ]] || fail "loans of $dept: $(wc -l <"$WORK/loans.csv") lines, $expected loans"
ranking=$("$TARVODB" query "$DB" magazine-reader-ranking --from "$year-01-01" --to "$today" --min-loans 1)
[[ $(sed -n 2p <<<"$ranking" | cut -f1) == 1 ]] || fail "the ranking is not numbered"
"$TARVODB" query "$DB" item-ranking --min-loans 2 --out "$WORK/ranking.pdf" >/dev/null
[[ $(head -c 4 "$WORK/ranking.pdf") == %PDF ]] || fail "--out wrote no PDF"
[[ $("$TARVODB" query "$DB" loans --item "B1' or '1'='1" | wc -l) == 1 ]] || fail "a quote broke the statement"
"$TARVODB" query --list | grep -q '^magazine-daily-discards ' || fail "--list does not name the magazine reports"
readers=$(sqlite3 "$DB" "select count(distinct Rcode) from BorrowInfo where State = '未还' and ReturnDate < '$today'")
[[ $("$TARVODB" query "$DB" notices --out "$WORK/notices.pdf") == "$readers notices written to $WORK/notices.pdf" ]] ||
  fail "not one notice for each of the $readers readers with overdue books"
[[ $(head -c 4 "$WORK/notices.pdf") == %PDF ]] || fail "the notices are no PDF"
if "$TARVODB" query "$DB" notices --out "$WORK/notices.csv" 2>/dev/null; then fail "notices went to a CSV file"; fi
if "$TARVODB" query "$DB" reader-ranking --min-loans 1.5 2>/dev/null; then fail "a fraction was taken"; fi
echo PASS
