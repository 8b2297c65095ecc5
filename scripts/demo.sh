#!/usr/bin/env bash
# The main job: sets up and builds, starts the publisher simulator on a free loopback port, lays
# out a fresh simulated device and a copy of the app configured for the simulator, plays
# resources/demo/first-launch.jsonl, launches the app again on the same device with
# resources/demo/second-launch.jsonl, prints what the game received, and stops the simulator.
# Usage: scripts/demo.sh [BUILD_DIR]     (the run's files stay in a temporary folder it names)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=${1:-build}

scripts/setup.sh
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target Sarvendel sarvendel-transcript publisher-sim >/dev/null
build_dir=$(cd "$build_dir" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/sarvendel-demo.XXXXXX")
device="$work/device"
app="$work/Sarvendel.app"
sim_pid=""
stop_simulator() {
  if [[ -n "$sim_pid" ]] && kill -0 "$sim_pid" 2>/dev/null; then
    kill -TERM "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
}
trap stop_simulator EXIT

random_hex() { od -An -N"$1" -tx1 /dev/urandom | tr -d ' \n'; }

# Credentials of this run only, shared by the simulator and the app's configuration.
app_secret=$(random_hex 16)
ip_secret=$(random_hex 16)
push_key=$(random_hex 12)
store_key=$(random_hex 32)
partner_token=$(random_hex 30)

# The device's App Store signs its receipts with this key; the simulator checks them with it.
mkdir -p "$device/Library/AppStore"
(umask 077 && printf '%s' "$store_key" >"$device/Library/AppStore/store.key")
# The partner's profile page asks to close itself a second after it is shown.
cat >"$device/device.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>webPageScript</key>
  <array>
    <dict><key>after</key><real>1</real><key>name</key><string>nativeProcess</string><key>body</key><dict><key>command</key><string>closeWindow</string></dict></dict>
  </array>
</dict>
</plist>
PLIST

cat >"$work/sim.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>app_id</key><string>20001</string>
  <key>app_secret</key><string>$app_secret</string>
  <key>ip_app_id</key><string>30001</string>
  <key>ip_secret</key><string>$ip_secret</string>
  <key>sign_prefix</key><string>sv</string>
  <key>sim_bundle_id</key><string>com.sarvendel.game</string>
  <key>tavrin_access_token</key><string>$partner_token</string>
  <key>sim_products</key>
  <array>
    <dict><key>pay_product_id</key><string>sarvendel.gems.60</string><key>product_id</key><string>gems_60</string></dict>
    <dict><key>pay_product_id</key><string>sarvendel.gems.300</string><key>product_id</key><string>gems_300</string></dict>
    <dict><key>pay_product_id</key><string>sarvendel.gems.980</string><key>product_id</key><string>gems_980</string></dict>
  </array>
</dict>
</plist>
PLIST
chmod 600 "$work/sim.plist"

"$build_dir/tools/publisher-sim/publisher-sim" --config "$work/sim.plist" --port 0 \
  --store-key-file "$device/Library/AppStore/store.key" >"$work/sim.out" 2>"$work/sim.log" &
sim_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's#^listening on http://127\.0\.0\.1:\([0-9]*\)$#\1#p' "$work/sim.out")
  [[ -n "$port" ]] && break
  kill -0 "$sim_pid" 2>/dev/null || { cat "$work/sim.log" >&2; echo "the simulator did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -n "$port" ]] || { echo "the simulator did not start in time" >&2; exit 1; }
base="http://127.0.0.1:$port"

# A copy of the app whose configuration points every server of one set at the simulator.
cp -R "$build_dir/Sarvendel.app" "$app"
cat >"$app/ZQResource.bundle/config/ZQPublicSDKConfig.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>app_id</key><string>20001</string>
  <key>app_secret</key><string>$app_secret</string>
  <key>ip_app_id</key><string>30001</string>
  <key>ip_secret</key><string>$ip_secret</string>
  <key>sign_prefix</key><string>sv</string>
  <key>game_id</key><string>1</string>
  <key>platform_id</key><string>1</string>
  <key>adfrom</key><string>demo</string>
  <key>adfrom2</key><string>demo</string>
  <key>zq_channel_name</key><string>vn</string>
  <key>jgpush_app_token</key><string>$push_key</string>
  <key>tavrin_web_origin</key><string>$base</string>
  <key>tavrin_access_token</key><string>$partner_token</string>
  <key>HttpUrl</key>
  <dict>
    <key>simulator</key>
    <dict>
      <key>loginUrl</key><string>$base</string>
      <key>payUrl</key><string>$base</string>
      <key>toolUrl</key><string>$base</string>
      <key>traceUrl</key><string>$base</string>
    </dict>
  </dict>
</dict>
</plist>
PLIST
chmod 600 "$app/ZQResource.bundle/config/ZQPublicSDKConfig.plist"

# One request to the simulator's loopback test surface (bash's own TCP, no client needed).
sim_request() {  # METHOD PATH [JSON]
  local body=${3:-}
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf '%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "$1" "$2" "${#body}" "$body" >&3
  sed '1,/^\r$/d' <&3
  exec 3<&-
}

# The answer to the first receipt verification gets lost on the way back: the pay server takes
# it, the app sees a failure and keeps the paid order for the next launch.
sim_request POST /_sim/faults \
  '{"path": "/api/recharge/notify/apple", "mode": "code", "code": 500, "count": 1, "handled": true}' >/dev/null

launch() {  # NAME SCRIPT
  local status=0
  echo
  echo "== $1 launch ($(basename "$2"))"
  "$app/Sarvendel" --device "$device" --game-script "$2" --transcript "$work/$1.transcript" \
    >"$work/$1.out" 2>"$work/$1.err" || status=$?
  "$build_dir/app/sarvendel-transcript" "$work/$1.transcript" | sed 's/^/  /'
  if [[ $status -ne 0 ]]; then
    cat "$work/$1.err" >&2
    echo "the $1 launch ended with status $status (files in $work)" >&2
    exit "$status"
  fi
}

echo "publisher simulator at $base; device, app copy and logs in $work"
launch first "$root/resources/demo/first-launch.jsonl"
launch second "$root/resources/demo/second-launch.jsonl"
echo
echo "== the screens the SDK put over the game"
grep -h "^Application \(present\|dismiss\)" "$device"/Documents/zq_log/* | sed 's/^/  /' || true

echo
echo "== the pay server's orders"
sim_request GET /_sim/orders |
  grep -o '"order_id":"[^"]*"\|"verify_count":[0-9]*\|"verified":[a-z0-9]*' |
  paste -d' ' - - - | sed 's/^/  /'
echo
echo "== the trace server's game steps"
sim_request GET "/_sim/traces?path=/api/game_trace/step_report" |
  grep -o '"area_id":"[^"]*"\|"step_id":"[^"]*"' |
  paste -d' ' - - | sed 's/^/  /'
stop_simulator
sim_pid=""
echo
echo "done; the SDK's own log is in $device/Documents/zq_log/"
