#!/usr/bin/env bash
# 打印条码书标 by keys alone: Alt+B and the arrows open it from the menu, a prefix and a
# range of numbers are typed, Tab walks to 生成 and Space makes the stickers, Tab walks on
# to 预览, whose preview takes the keyboard; Esc closes the preview, then the window.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"

HOME_DIR=$WORK/home
make_home "$HOME_DIR" init

start_display
start_program "$HOME_DIR" tarvo
log_in "$HOME_DIR"

# 【基本资料】: 图书分类, 图书词库, 出版社设置, 图书预编, 图书编目, 图书征订, 图书报废,
# 期刊编目, 期刊征订, 期刊报废, 打印条码书标: ten down from the first.
step "Alt+B, Down x10, Enter"
keys alt+b
keys Down Down Down Down Down Down Down Down Down Down
screenshot menu
keys Return
wait_active "打印条码书标"

step "prefix B, numbers 0001 to 0030, 生成"
# The prefix has the keyboard; Tab goes on to 号码从, 到, 重复个数 and 生成.
type_text B
keys Tab
type_text 0001
keys Tab
type_text 0030
keys Tab Tab space
screenshot made
is_active "打印条码书标" || fail "生成 left the window (a message in front of it?)"

step "Tab to 打印, 预览; Space"
keys Tab Tab space
wait_active "条形码 - 打印预览" 20
screenshot preview
keys Escape
wait_active "打印条码书标"
keys Escape
wait_for "the main window after closing 打印条码书标" 5 is_active_prefix "$MAIN_TITLE"
pass
