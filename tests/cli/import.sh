#!/usr/bin/env bash
# tarvodb import into a new library: mapping by headers, by a saved template and by
# --map; a forced encoding; an .xls workbook; refusals before any row is written; the
# exit status 0 only for an import that ran to its end.
set -euo pipefail
: "${TARVODB:?TARVODB must name the built tarvodb program}"
command -v sqlite3 >/dev/null || { echo "SKIP: sqlite3 is not installed"; exit 77; }
FIXTURES=$(cd "$(dirname "$0")/../fixtures/import" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-import.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
DB=$WORK/tarvo.dat
"$TARVODB" init "$DB" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }
q() { sqlite3 "$DB" "$1"; }

printf '书籍编号,中文名称,作者\n001,红楼梦,曹雪芹\n002,,吴承恩\n' >"$WORK/books.csv"
"$TARVODB" import "$DB" BookInfo "$WORK/books.csv" >/dev/null || fail "an import by headers failed"
[[ $(q "select Name || '/' || Writer from BookInfo where Code = '001'") == 红楼梦/曹雪芹 ]] || fail "by headers"

# The wizard's template: prefix TS on the code, 图书 for a blank title.
cat >"$WORK/template" <<'JSON'
[{"FieldName": "Code", "SFieldName": "书籍编号", "PreValue": "TS", "DefaultValue": ""},
 {"FieldName": "Name", "SFieldName": "中文名称", "PreValue": "", "DefaultValue": "图书"}]
JSON
"$TARVODB" import "$DB" BookInfo "$WORK/books.csv" --template "$WORK/template" >/dev/null || fail "--template"
[[ $(q "select group_concat(Code || '/' || Name || '/' || coalesce(Writer, ''), ' ') from BookInfo where Code like 'TS%'") == \
  "TS001/红楼梦/ TS002/图书/" ]] || fail "--template did not map as saved"
# --map goes over the template's row of the same field.
"$TARVODB" import "$DB" BookInfo "$WORK/books.csv" --template "$WORK/template" --map Writer=作者 --map Name=作者 \
  --overwrite >/dev/null || fail "--map over --template"
[[ $(q "select Name || '/' || Writer from BookInfo where Code = 'TS002'") == 吴承恩/吴承恩 ]] || fail "--map over --template"

before=$(q "select count(*) from BookInfo")
refused() { # expected status, then the arguments
  local expected=$1 status=0
  shift
  "$TARVODB" import "$DB" "$@" >/dev/null 2>&1 || status=$?
  [[ $status == "$expected" ]] || fail "status $status, not $expected, for: $*"
  [[ $(q "select count(*) from BookInfo") == "$before" ]] || fail "rows were written for: $*"
}
printf '书籍编号,中文名称\n901,书\n' >"$WORK/more.csv"
refused 1 BookInfo "$WORK/more.csv" --map Code=书籍编号 --map Colour=中文名称
refused 1 BookInfo "$WORK/more.csv" --map Code=书籍编号 --map Name=题名
refused 1 BookInfo "$WORK/more.csv" --template "$WORK/no-such-template"
refused 1 BookInfo "$FIXTURES/books.xls" --encoding gbk --map Code=编号
refused 2 BookInfo "$WORK/more.csv" --encoding latin1
refused 2 BookInfo "$WORK/more.csv" --colour red

# 锟斤拷 in GBK is valid UTF-8 too: only --encoding gbk reads it as GBK.
{ printf '\xCA\xE9\xBC\xAE\xB1\xE0\xBA\xC5,\xD6\xD0\xCE\xC4\xC3\xFB\xB3\xC6\n'; printf '903,\xEF\xBF\xBD\xEF\xBF\xBD\n'; } >"$WORK/gbk.csv"
"$TARVODB" import "$DB" BookInfo "$WORK/gbk.csv" --encoding gbk >/dev/null || fail "--encoding gbk"
[[ $(q "select Name from BookInfo where Code = '903'") == 锟斤拷 ]] || fail "--encoding gbk was not used"

# An Excel 97-2003 workbook, its second sheet.
"$TARVODB" import "$DB" ReaderInfo "$FIXTURES/books.xls" --sheet 2 --map Code=读者编号 --map Name=姓名 \
  --map SortCode=姓名 >"$WORK/out" || fail ".xls import"
grep -q '跳过 1 条' "$WORK/out" || fail "a reader of an unknown type was not skipped: $(cat "$WORK/out")"
grep -q '读者类别“张三”不存在' "$WORK/out" || fail "the skipped reader's reason is missing"
"$TARVODB" import "$DB" BookInfo "$FIXTURES/books.xls" --map Code=编号 --map Name=书名 --map BookPrice=定价 \
  >/dev/null || fail ".xls import"
[[ $(q "select Name || '/' || BookPrice from BookInfo where Code = '0012'") == 红楼梦/12.5 ]] || fail ".xls values"

# A value of the wrong kind stops the import: the rows before it stay, the status says so.
printf '书籍编号,书籍价格\n801,10\n802,十元\n803,12\n' >"$WORK/bad.csv"
if "$TARVODB" import "$DB" BookInfo "$WORK/bad.csv" >/dev/null 2>&1; then fail "a stopped import exited 0"; fi
[[ $(q "select count(*) from BookInfo where Code in ('801', '802', '803')") == 1 ]] || fail "rows before the stop"
echo PASS
