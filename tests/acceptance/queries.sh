#!/usr/bin/env bash
# The circulation queries by keys alone over the demo library: Ctrl+F7 asks the loans'
# condition, Tab walks to the first date, a date typed whole and Enter list the loans;
# the overdue list opens from 【图书报表】, Alt+P and the arrows preview its 催还通知单.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"

HOME_DIR=$WORK/home
make_home "$HOME_DIR" demo

start_display
start_program "$HOME_DIR" tarvo
log_in "$HOME_DIR"
# The demo opens the overdue lists at start-up: closed first.
for _ in 1 2; do
  is_active_prefix "$MAIN_TITLE" || keys Escape
done

step "Ctrl+F7: the loans' condition, Tab Tab to 借书日期 从, a date, Enter"
keys ctrl+F7
wait_active "查询条件"
keys Tab Tab
type_text "$(date +%Y)0101"
screenshot condition
keys Return
wait_active "借书查询"
screenshot loans
keys Escape
wait_for "the main window after closing 借书查询" 5 is_active_prefix "$MAIN_TITLE"

# 【图书报表】: 借阅查询, 还书及罚款查询, 逾期列表.
step "Alt+T, Down x2, Enter: 逾期查询 on the business date"
keys alt+t
keys Down Down Return
wait_active "逾期查询"
screenshot overdue

# 打印: 打印报表, 打印预览, 导出Excel, then 打印催还通知单, 预览催还通知单.
step "Alt+P, Down x5, Enter: the notices previewed"
keys alt+p
keys Down Down Down Down Down Return
wait_active "催还通知单 - 打印预览" 20
screenshot notices
keys Escape
wait_active "逾期查询"
keys Escape
wait_for "the main window after closing 逾期查询" 5 is_active_prefix "$MAIN_TITLE"
pass
