#!/usr/bin/env sh
# Runs a Windows program under wine as on a screen of the given dpi, then puts 96 dpi back:
#   scripts/wine/at-dpi.sh 144 program.exe [arguments]
# Wine reads the dpi when a program starts; the tests that show windows run one at a time.
set -u
dpi=$1
shift
key='HKCU\Control Panel\Desktop'
wine64 reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
EDITOR_EXPECT_DPI=$dpi wine64 "$@"
status=$?
wine64 reg delete "$key" /v LogPixels /f >/dev/null 2>&1
exit $status
