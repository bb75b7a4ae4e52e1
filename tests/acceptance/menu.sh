#!/usr/bin/env bash
# The menu by keys alone: F10 (and then Alt) opens it, the arrows walk to 【系统 管理】 and
# down to 系统设置, Enter opens the settings dialog.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"

HOME_DIR=$WORK/home
make_home "$HOME_DIR" init

start_display
start_program "$HOME_DIR" tarvo
log_in "$HOME_DIR"

# 【基本资料】 【借还管理】 【图书报表】 【期刊报表】 【系统 管理】: four to the right.
# In 【系统 管理】: 更换操作员, 更换口令, 操作员及权限, 系统设置: three down from the first.
settings_opened() {
  wait_for "the dialog 系统设置 after $1" 5 is_active "系统设置"
  keys Escape
  wait_for "the main window after closing 系统设置" 5 is_active_prefix "$MAIN_TITLE"
}

# F10 drops the first menu down; each Right drops the next one with its first item chosen.
step "F10, Right x4, Down x3, Enter"
keys F10
keys Right Right Right Right
screenshot menu-after-F10
keys Down Down Down Return
settings_opened "F10, Right x4, Down x3, Enter"

# Alt alone only selects the menu bar; Down drops the chosen menu with its first item chosen.
step "Alt, Right x4, Down, Down x3, Enter"
keys alt
keys Right Right Right Right Down
screenshot menu-after-alt
keys Down Down Down Return
settings_opened "Alt, Right x4, Down, Down x3, Enter"
pass
