#!/usr/bin/env bash
# Runs a program with the host's fonts fixed to a set (scripts/common/font-set.sh), its
# configuration kept in DIR:
#   scripts/common/with-font-set.sh SET DIR program [arguments]
set -euo pipefail
. "$(dirname "$0")/font-set.sh"
font_set_config "$1" "$2"
shift 2
exec "$@"
