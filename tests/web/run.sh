#!/usr/bin/env bash
# The browser suite: the web build (scripts/web-build) in Debian's chromium,
# headless, driven by Playwright (playwright-core from npm) with touches. Pages are
# served on 127.0.0.1 only. Installs chromium (apt) and playwright-core (npm, into
# the build directory) when they are missing. Ends with "web: N passed, M failed".
#   tests/web/run.sh [--build] [--dist DIR] [--artefacts DIR] [--only NAME]
# --build runs scripts/web-build first.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
PLAYWRIGHT_VERSION="1.66.1"
node_dir="$root/build-web/node"

build=0
pass=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    --build) build=1 ;;
    --dist | --artefacts | --only) pass+=("$1" "$2"); shift ;;
    *) echo "usage: tests/web/run.sh [--build] [--dist DIR] [--artefacts DIR] [--only NAME]" >&2; exit 2 ;;
  esac
  shift
done

fail() {
  echo "web: $*" >&2
  echo "web: 0 passed, 1 failed"
  exit 1
}

if [ "$build" -eq 1 ]; then
  "$root/scripts/web-build" || fail "the web build failed"
fi
[ -f "$root/build-web/dist/tronivex.wasm" ] || [[ " ${pass[*]:-} " == *" --dist "* ]] ||
  fail "no web build in build-web/dist: run scripts/web-build (or pass --build)"

need=()
command -v chromium >/dev/null 2>&1 || need+=(chromium)
command -v node >/dev/null 2>&1 || need+=(nodejs)
command -v npm >/dev/null 2>&1 || need+=(npm)
if [ "${#need[@]}" -gt 0 ]; then
  echo "web: installing ${need[*]}"
  if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" ||
    fail "could not install ${need[*]}"
fi

if [ ! -f "$node_dir/node_modules/playwright-core/package.json" ] ||
   [ "$(node -p "require('$node_dir/node_modules/playwright-core/package.json').version")" != "$PLAYWRIGHT_VERSION" ]; then
  echo "web: installing playwright-core $PLAYWRIGHT_VERSION"
  mkdir -p "$node_dir"
  (cd "$node_dir" && npm install --no-audit --no-fund --save-exact "playwright-core@$PLAYWRIGHT_VERSION" >/dev/null) ||
    fail "could not install playwright-core"
fi

# Playwright must not fetch browsers of its own: it drives the chromium on PATH.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
export NODE_PATH="$node_dir/node_modules"
exec node "$root/tests/web/suite.cjs" "${pass[@]}"
