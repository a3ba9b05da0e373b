#!/bin/sh
# Runs a Windows program under wine64 in the build's own wine prefix:
#   wine-run.sh WINE64 WINEPREFIX PROGRAM [ARGUMENT...]
# Every run is wine's own, its streams and status passed through, except one.
# On a loaded machine wine now and then fails to start a program: status 1,
# nothing written, the program never ran. A failed test is run once more by
# the test preset, but the listing of a test program's cases, which the build
# takes right after linking it, has no second chance of its own: it is tried
# up to three times here, and only the last attempt's listing is passed on.
wine64=$1
export WINEPREFIX="$2" WINEDEBUG=-all
shift 2

case " $* " in
*" --gtest_list_tests "*)
  attempt=1
  while :; do
    if listing=$("$wine64" "$@"); then
      printf '%s\n' "$listing"
      exit 0
    else
      status=$?
    fi
    if [ "$attempt" -eq 3 ]; then
      printf '%s\n' "$listing"
      exit "$status"
    fi
    echo "wine-run.sh: listing the tests of $1 failed (status $status), trying again" >&2
    attempt=$((attempt + 1))
  done
  ;;
esac
exec "$wine64" "$@"
