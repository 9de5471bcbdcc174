#!/usr/bin/env bash
# tools/setup/install-packages against stand-ins for apt-get, dpkg-query and sudo (first on PATH): a
# missing package is installed after the package manager's lock, held by another apt, comes free; a
# lock that stays held fails after the wait with a message; a failure that is not the lock fails at
# once. The waits are shortened (APT_LOCK_POLL, APT_LOCK_WAIT).
#   tests/setup/InstallPackagesTest.sh SOURCE_DIR
set -euo pipefail
script="$1/tools/setup/install-packages"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# Every package installed but clang-format.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
[ "${!#}" = clang-format ] || printf 'install ok installed'
FAKE
# apt-get: `update` finds the lock held the first $LOCKED times (counted in $work/tries), or fails
# otherwise as $FAIL says; `install` records what it was asked for.
cat >"$work/bin/apt-get" <<FAKE
#!/usr/bin/env bash
case " \$* " in *" update "*)
  n=\$(cat "$work/tries" 2>/dev/null || echo 0); echo \$((n + 1)) >"$work/tries"
  if [ -n "\${FAIL:-}" ]; then echo "E: \$FAIL" >&2; exit 100; fi
  if [ "\$n" -lt "\$LOCKED" ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
  fi
  exit 0 ;;
esac
echo "\$*" >>"$work/installed"
FAKE
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

failures=0
check() {  # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
run() {  # run LOCKED FAIL WAIT: runs the script, output in $work/out, status in $status
  rm -f "$work/tries" "$work/installed"
  status=0
  PATH="$work/bin:$PATH" LOCKED=$1 FAIL=$2 APT_LOCK_POLL=1 APT_LOCK_WAIT=$3 "$script" >"$work/out" 2>&1 || status=$?
}

run 2 "" 20
check "a lock held twice is waited for, then the package installed" [ "$status" -eq 0 ]
check "each wait is said, naming who holds the lock" \
  [ "$(grep -c "waiting for the package manager's lock (held by process 4242 (apt-get))" "$work/out")" -eq 2 ]
check "apt-get install was asked for the missing package" grep -q "install .*clang-format" "$work/installed"

run 1000 "" 2
check "a lock that stays held fails after the wait" [ "$status" -ne 0 ]
check "and says the lock was still held" grep -q "lock was still held after 2s" "$work/out"
check "nothing was installed" [ ! -e "$work/installed" ]

run 0 "Unable to locate package clang-format" 20
check "another failure fails at once" [ "$status" -ne 0 ] 
check "without waiting" bash -c "! grep -q waiting '$work/out'"
check "with apt's own words" grep -q "Unable to locate package" "$work/out"
check "after one try" [ "$(cat "$work/tries")" -eq 1 ]

if [ "$failures" -ne 0 ]; then
  echo "--- the script's last output:"
  cat "$work/out"
  exit 1
fi
