#!/usr/bin/env bash
# tarvodb labels over a demo library: stickers of a range, repeated, scan back from the
# PDF; the spine labels of a range carry the copies' class numbers; refused ranges say
# why and write nothing.
set -euo pipefail
: "${TARVODB:?TARVODB must name the built tarvodb program}"
for tool in sqlite3 pdftoppm pdftotext zbarimg; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-labels.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
DB=$WORK/tarvo.dat
"$TARVODB" demo "$DB" >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$TARVODB" labels "$DB" --prefix B --from 0001 --to 0030 --repeat 2 --out "$WORK/stickers.pdf" 2>/dev/null)
[[ $out == "60 stickers written to $WORK/stickers.pdf" ]] || fail "stickers: $out"
pdftoppm -r 300 -png "$WORK/stickers.pdf" "$WORK/page"
# 60 stickers fill two sheets of 30; zbar reports a number once however often a page holds it.
pages=("$WORK"/page-*.png)
((${#pages[@]} == 2)) || fail "${#pages[@]} pages for 60 stickers"
scanned=$(for page in "${pages[@]}"; do zbarimg -q --raw "$page" 2>/dev/null; done | sort -u)
[[ $scanned == "$(printf 'B00%s\n' $(seq -w 1 30))" ]] || fail "the stickers scanned back as:
$scanned"

first=$(sqlite3 "$DB" "select Code, SortCode from BookInfo order by Code limit 1")
code=${first%%|*}
out=$("$TARVODB" labels "$DB" --spine --from "$code" --to "$code" --out "$WORK/spine.pdf" 2>&1 >/dev/null) &&
  fail "a number with letters was taken for a range: $out"
[[ $out == *"号码必须是数字！"* ]] || fail "letters in a number: $out"
prefix=${code%%[0-9]*}
out=$("$TARVODB" labels "$DB" --spine --prefix "$prefix" --from "${code#"$prefix"}" --to "${code#"$prefix"}" \
  --out "$WORK/spine.pdf" 2>/dev/null)
[[ $out == "1 spine labels written to $WORK/spine.pdf" ]] || fail "spine labels: $out"
pdftotext "$WORK/spine.pdf" - | grep -qF "${first#*|}" || fail "the spine label lacks the class ${first#*|}"

for refused in "--from 01 --to 9:起始号码和终止号码长度必须相等！" "--from 1 --to 9 --repeat 0:重复个数为0,没有生成条形码！"; do
  read -ra args <<<"${refused%%:*}"
  if out=$("$TARVODB" labels "$DB" "${args[@]}" --out "$WORK/refused.pdf" 2>&1); then fail "accepted: ${args[*]}"; fi
  [[ $out == *"${refused#*:}"* ]] || fail "${args[*]}: $out"
  [[ ! -e $WORK/refused.pdf ]] || fail "${args[*]} wrote a file"
done
echo PASS
