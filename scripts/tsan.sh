#!/usr/bin/env bash
# Builds everything with ThreadSanitizer into build-tsan and runs the threaded tests: the
# platform's queues, main loop, clock, stores and HTTP client, the server selection, the address
# lookup, signing from the global queue, the kits' callback threads (push, consent, notification
# centre, support, App Store, attribution), log lines from several threads, the facade's message
# routing and the whole app. Fails on any test failure and on any report, also one from a
# process whose exit status no test reads; the reports are left in build-tsan/tsan-reports/.
# Usage: scripts/tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-tsan

suites=(
  # platform
  MainLoop MainLoopRealClock ManualClockAdvance Clock Queues SystemLog NotificationCenter
  UserNotificationCenter HttpClient UrlSession Reachability KeyValueStore 'UserDefaults[A-Za-z]*' Keychain
  LaunchPhase
  Runtime RuntimeShared 'AppStore[A-Za-z]*'
  # server selection, signing, address lookup, shared state, stores
  ZQPhpHeartbeat RequestData RequestDataLog 'ZQDeviceBiz[A-Za-z]*' ZQSDKInfoModel ZQSDK_Tool_GCD
  ZQCacheStore ZQKeychain
  # the kits' callback threads
  PushServiceKit ZQSDK_JGPush PushOperations ConsentFormKit ZQSDK_UMP_Processor ConsentOperations
  'ZQSDK_Notification[A-Za-z]*' LocalNotificationOperations SupportKit ZQAIHelpBiz SupportOperations
  ZQSDK_AppLifeCycle_Listener AttributionTracker AdjustProcessor AnalyticsTracker FirebaseApp
  KitRecorder Purchase Verification PurchaseOperations
  # the facade, the bridge and the app
  MessageRouting ResultHandler ZQSDKAdapterMessage SarvendelApp SarvendelCrash
)
selection="^($(IFS='|'; echo "${suites[*]}"))Test\\.|^ZQHelperLogTest\\.LinesOfSeveralThreads|^ZQPublicSDKStartUp\\."

scripts/setup.sh
cmake -S . -B "$build_dir" -DSARVENDEL_TSAN=ON -DSARVENDEL_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

reports="$PWD/$build_dir/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"
# Reports go to files: the app under test moves its standard error into its own log file.
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1 log_path=$reports/report"
status=0
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" --timeout 300 -R "$selection" || status=$?
if compgen -G "$reports/report.*" >/dev/null; then
  cat "$reports"/report.*
  echo "ThreadSanitizer reported the races above (also in $reports/)"
  status=1
fi
exit "$status"
