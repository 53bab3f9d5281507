#!/bin/sh
# Boots the game against the dev server from an empty data folder and passes the rest to the
# player (an --exec file, a screenshot): PLAYER DEVSERVER CONTENT_ROOT WORK [player options]
player=$1 devserver=$2 content=$3 work=$4
shift 4
. "$(dirname "$0")/booted_game.sh"
rm -rf "$work" && mkdir -p "$work"
start_devserver "$content" "$work"
boot_game "$work/data" "$@"
