/*
 * Builds the SDK's report bodies, posts them to the trace server, copies some of them to the
 * analytics tracker and passes game events on to the advertising and attribution kits. Device data
 * is gathered once per process into two cached dictionaries under one lock; each report works on a
 * copy and adds what can change, such as network type, user and time. The constructor subscribes
 * to the launch notification, which starts Adjust, while application() starts the tracker that the
 * later track and login calls use.
 */
#include "sdk/report/ZQAnalyticsBiz.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "kits/AnalyticsTracker.h"
#include "kits/AttributionTracker.h"
#include "kits/FacebookAppEvents.h"
#include "platform/base/Format.h"
#include "platform/base/Mutex.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/SystemLog.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Screen.h"
#include "sdk/account/ZQDeviceBiz.h"
#include "sdk/channels/ZQSDK_Adjust_Processor.h"
#include "sdk/channels/ZQSDK_Firebase_Processor.h"
#include "sdk/core/ZQCache.h"
#include "sdk/core/ZQHelper.h"
#include "sdk/core/ZQMissingSettingLog.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/NSString_ZQExtension.h"
#include "sdk/net/RequestData.h"
#include "sdk/net/ZQRequestAPI.h"

namespace {

using platform::Dictionary;
using platform::Value;

// Cache flag that ends the first-activation report; it is set only once the server has
// acknowledged one.
constexpr char kFirstActiveKey[] = "firstActive_20211025";
// Configuration settings of the analytics tracker: the project on the receiver, and the
// receiver's HTTPS base address.
constexpr char kTrackerAppIdKey[] = "thinkingdata_app_id";
constexpr char kTrackerServerUrlKey[] = "thinkingdata_server_url";
constexpr int kTrackerDebugMode = 2;
// The step number eventReportWithChannel reports after handing an event to its channels.
constexpr int64_t kStepEventHandedOut = 10401;

// The process-wide caches of the reports, each built on first use.
struct Caches {
  // Held while either dictionary is built, so concurrent first callers build it once. The build
  // functions must therefore not call ZQAnalyticsBiz::getDeviceInfo or SDKAnalyticsReport, which
  // take this lock.
  platform::Mutex mutex;
  std::optional<Dictionary> deviceRecord GUARDED_BY(mutex);
  std::optional<Dictionary> stepBase GUARDED_BY(mutex);
};

Caches& caches() {
  static platform::NoDestructor<Caches> instance;
  return *instance;
}

Value config(std::string_view key) { return ZQCache::getConfigInfo()[key]; }

// These values are frozen at first use: a language or network code that changes later is not seen
// until the caches are reset or the process restarts. Fields that must be current belong in the
// individual reports instead.
Dictionary buildDeviceRecord() {
  const Dictionary device = ZQDeviceBiz::getDeviceInfo();
  const platform::Rect bounds = platform::Screen::main().bounds();
  Dictionary record;
  record.set("system", "ios");
  record.set("language", ZQDeviceBiz::getCurrentLanguage());
  record.set("game_id", config("game_id"));
  record.set("runm", ZQDeviceBiz::getTotalMemorySize());
  // Bounds of 390 by 844 give "390*844"; fractions are rounded away.
  record.set("devres", platform::format("%.0f*%.0f", bounds.width, bounds.height));
  record.set("cpunum", ZQDeviceBiz::getCpuInfo()["cpunum"]);
  record.set("udid", device["uuid"]);
  record.set("os", device["systemVersion"]);
  record.set("device", device["model"]);
  record.set("sdkId", kits::AttributionTracker::shared().deviceId());
  record.set("netcode", device["netcode"]);
  return record;
}

// A smaller record than buildDeviceRecord's, with the app version under "login_tag". The user id
// is kept out because it can change while this stays cached.
Dictionary buildStepBase() {
  const Dictionary device = ZQDeviceBiz::getDeviceInfo();
  Dictionary base;
  base.set("os", device["systemVersion"]);
  base.set("device", device["model"]);
  base.set("udid", device["uuid"]);
  base.set("login_tag", device["appVersion"]);
  base.set("game_id", config("game_id"));
  return base;
}

// Tracker event properties: the body as the HTTP client signs it, less the login token.
Dictionary eventProperties(const Dictionary& body) {
  // A result that is no dictionary gives an event without properties instead of stopping the
  // report.
  Value signedBody = RequestData::getPostDic(body);
  Dictionary properties = signedBody.isDictionary() ? *signedBody.dictionary() : Dictionary();
  properties.erase("token");
  return properties;
}

// Entries already in the target are overwritten, so the order of calls decides which source wins.
void addEntries(Dictionary& target, const Dictionary& entries) {
  for (const auto& [key, value] : entries) target.set(key, value);
}

// The fields that the game error and ad revenue reports add to the game's dictionary.
Dictionary gameReportBody(const Dictionary& d) {
  // Works on a copy of the game's dictionary. The device record and the three fields below replace
  // entries the game supplied under the same keys.
  Dictionary r = d;
  addEntries(r, ZQAnalyticsBiz::getDeviceInfo());
  r.set("op_time", ZQSDKInfoModel::singleton().serverTime());
  r.set("nation", ZQDeviceBiz::getCountry());
  r.set("nettype", ZQSDKInfoModel::singleton().netType());
  return r;
}

// Completes a game step report from its step information, in this order: the step information
// with the network added, the device record, the step information as JSON text, the country, and
// the step's own keys lifted to the top level; then logs the tracker in with the step's account.
// Answers why it stopped early, leaving what it had set so far, or nullopt when it completed.
std::optional<std::string> addStepInfo(Dictionary& r, const Value& stepInfo) {
  Value parsed = NSString_ZQExtension::jsonToDic(stepInfo);
  // Nothing in r has changed yet at this point, so the caller goes on with the game's own fields.
  if (!parsed.isDictionary()) return "step_info is no dictionary";
  const Dictionary dev = ZQAnalyticsBiz::getDeviceInfo();
  Dictionary s = std::move(*parsed.dictionary());
  s.set("netcode", dev["netcode"]);
  s.set("nettype", ZQSDKInfoModel::singleton().netType());
  addEntries(r, dev);
  Value json = NSString_ZQExtension::dicToJson(s);
  // Stopping here leaves the device record merged into r, but "step_info" still as the game passed
  // it, no country added and the tracker not logged in.
  if (json.isAbsent()) return "step_info cannot be written as JSON";
  r.set("step_info", std::move(json));
  r.set("nation", ZQDeviceBiz::getCountry());
  // A key that the step information lacks is removed, whatever the top level held.
  for (const char* key : {"step_id", "op_time", "cid", "uid"}) r.set(key, s[key]);
  // Comes before gameStepReport tracks its event, so that the event counts for this account; a cid
  // of 12 logs in as "12".
  kits::AnalyticsTracker::shared().login(platform::format("%ld", s["cid"].integerValue()));
  return std::nullopt;
}

// The default completion ignores the answer, so a caller that passes none does not learn whether
// the report arrived.
void postTrace(
    const std::string& path, const Dictionary& body,
    RequestData::Completion completion = [](int32_t, bool, const Value&) {}) {
  RequestData::postURL(NSString_ZQExtension::traceURL(path), body, std::move(completion));
}

// The step report's "extend": texts as they are, numbers as their decimal text, dictionaries as
// JSON text; anything else is left out.
Value stepExtend(const Value& extend) {
  // The number 7 becomes "7" and a dictionary becomes its JSON text, while an array yields no
  // value.
  if (extend.isText()) return extend;
  if (extend.isNumber()) return extend.describe();
  if (extend.isDictionary()) return NSString_ZQExtension::dicToJson(extend);
  return {};
}

}  // namespace

ZQAnalyticsBiz::ZQAnalyticsBiz() {
  ZQ_LOG("初始化统计");
  // The instance must exist before the launch notification is posted, or didFinishLaunching is not
  // run. The callback holds a bare this, hence the removal in the destructor.
  launchObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      platform::kApplicationDidFinishLaunching,
      [this](const platform::Notification& notification) { didFinishLaunching(notification); });
}

ZQAnalyticsBiz::~ZQAnalyticsBiz() {
  // The facade keeps its instance for the process; others must not leave a dangling observer.
  platform::NotificationCenter::defaultCenter().removeObserver(launchObserver_);
}

void ZQAnalyticsBiz::activeReport() {
  if (ZQCache::boolForKey(kFirstActiveKey)) return;
  // This is a copy, so the fields added below stay out of the cached device record.
  Dictionary record = getDeviceInfo();
  ZQSDKInfoModel& state = ZQSDKInfoModel::singleton();
  record.set("nettype", state.netType());
  record.set("platform_id", config("platform_id"));
  record.set("op_time", state.serverTime());
  record.set("mac", "mac_address");
  record.set("nation", ZQDeviceBiz::getCountry());
  ZQ_LOG(platform::format("First Active Report :%@", record));
  // A post that fails or is answered with another code leaves the flag unset, and the next call
  // reports again.
  postTrace(ZQRequestAPI::singleton().activeReport(), record, [](int32_t code, bool, const Value&) {
    // The server acknowledges with "code" 1, not with the usual 200.
    if (code == 1) ZQCache::saveData(true, kFirstActiveKey);
  });
  // Sent without waiting for the server's answer, so a repeated report also repeats this event.
  kits::AnalyticsTracker::shared().track("activate_log", eventProperties(record));
}

bool ZQAnalyticsBiz::gameStepReport(const Value& d) {
  // False is returned only for these two missing values, before anything is sent.
  for (const char* key : {"area_id", "step_info"}) {
    if (d[key].isNone()) {
      ZQ_LOG(platform::format("后台埋点失败 %@的值不能为空", key));
      return false;
    }
  }
  Dictionary r = *d.dictionary();
  // A failure is only logged; the report still goes out with whatever addStepInfo had set.
  if (std::optional<std::string> failure = addStepInfo(r, d["step_info"])) {
    platform::systemLog(platform::format("gameStepReport 数据评价有误-->%@", *failure));
  }
  // Looks at the game's own dictionary, so a "platform_id" the game supplied is kept and the
  // configured one only fills the gap.
  if (!d.dictionary()->contains("platform_id")) r.set("platform_id", config("platform_id"));
  postTrace(ZQRequestAPI::singleton().gameStepReport(), r);
  kits::AnalyticsTracker::shared().track("tb_wguide_log", eventProperties(r));
  return true;
}

bool ZQAnalyticsBiz::gameErrReport(const Value& d) {
  if (!d.isDictionary()) return false;
  postTrace(ZQRequestAPI::singleton().gameErrorReport(), gameReportBody(*d.dictionary()));
  return true;
}

bool ZQAnalyticsBiz::gameAdCashReport(const Value& d) {
  if (!d.isDictionary()) return false;
  Dictionary r = gameReportBody(*d.dictionary());
  // Set after the common fields, so the configured ad sources and the app version replace the
  // game's entries of the same names.
  r.set("adfrom", config("adfrom"));
  r.set("adfrom2", config("adfrom2"));
  r.set("version", ZQDeviceBiz::getDeviceInfo()["appVersion"]);
  postTrace(ZQRequestAPI::singleton().gameAdCashReport(), r);
  return true;
}

// Returns a copy made under the lock, which callers can extend freely.
Dictionary ZQAnalyticsBiz::getDeviceInfo() {
  Caches& c = caches();
  platform::MutexLock lock(c.mutex);
  if (!c.deviceRecord) c.deviceRecord = buildDeviceRecord();
  return *c.deviceRecord;
}

void ZQAnalyticsBiz::SDKAnalyticsReport(int64_t step, const Value& extend) {
  Dictionary r;
  {
    // The inner block limits the lock to building and copying the base, so it is not held while
    // the report is assembled and posted.
    Caches& c = caches();
    platform::MutexLock lock(c.mutex);
    if (!c.stepBase) c.stepBase = buildStepBase();
    r = *c.stepBase;
  }
  // Read at every report, so that steps after a login carry the logged-in user.
  r.set("uid", ZQSDKInfoModel::singleton().userID());
  r.set("extend", stepExtend(extend));
  r.set("step", step);
  // This time comes from ZQHelper, whereas the activation, error and ad revenue reports use the
  // server time in ZQSDKInfoModel.
  r.set("op_time", ZQHelper::getTimeStampStr());
  postTrace(ZQRequestAPI::singleton().sdkStepReport(), r, [](int32_t, bool, const Value& answer) {
    ZQ_LOG(platform::format("SDK Analytics Report result:%@",
                            NSString_ZQExtension::dicToJson(answer)));
  });
}

// Clears only the dictionaries in memory; the first-activation flag in ZQCache stays.
void ZQAnalyticsBiz::resetForTesting() {
  Caches& c = caches();
  platform::MutexLock lock(c.mutex);
  c.deviceRecord.reset();
  c.stepBase.reset();
}

void ZQAnalyticsBiz::didFinishLaunching(const platform::Notification&) {
  // Success needs no further step, so its callback is empty; a failure is logged and launching
  // continues.
  ZQSDK_Adjust_Processor::initThirdSDK(
      [](const std::string&) {},
      [](int64_t code, const std::string& message) {
        platform::systemLog(
            platform::format("Adjust初始化失败-->error code:%d error msg :%@", code, message));
      });
}

void ZQAnalyticsBiz::application(platform::Application&, const Dictionary&) {
  kits::AnalyticsTracker& tracker = kits::AnalyticsTracker::shared();
  // Missing settings are reported, but the tracker is started all the same.
  ZQMissingSettingLog::report("The analytics tracker", ZQCache::getConfigInfo(),
                              {kTrackerAppIdKey, kTrackerServerUrlKey});
  tracker.start(config(kTrackerAppIdKey).textOr(), config(kTrackerServerUrlKey).textOr(),
                {.debugMode = kTrackerDebugMode});
  // Identifies the device by the same uuid that the reports send as "udid"; the account follows
  // later, when addStepInfo logs in.
  tracker.identify(ZQDeviceBiz::getDeviceInfo()["uuid"].textOr());
}

void ZQAnalyticsBiz::eventReportWithChannel(int64_t channel, const Value& eventKey,
                                            const Value& info) {
  ZQ_LOG(platform::format("channel:%d eventKey:%@ info:%@", channel, eventKey,
                          NSString_ZQExtension::dicToJson(info)));
  // Facebook and the attribution kit need a dictionary and get an empty one when info is something
  // else; Firebase and Adjust get info as it came.
  const Dictionary parameters = info.isDictionary() ? *info.dictionary() : Dictionary();
  // These lambdas capture by reference and run only within this call. The attribution kit's
  // completion captures nothing, so it may run after the call has returned.
  auto toFirebase = [&] {
    ZQSDK_Firebase_Processor::eventReport_customEvent(eventKey, info, {}, {});
  };
  auto toFacebook = [&] { kits::FacebookAppEvents::shared().logEvent(eventKey, parameters); };
  auto toAttribution = [&] {
    kits::AttributionTracker::shared().logEvent(
        eventKey, parameters,
        [](const Dictionary& answer, const std::optional<kits::KitError>& error) {
          if (error) {
            ZQ_LOG(platform::format("attribution event answer:%@ error:%@", answer,
                                    error->description()));
          }
        });
  };
  switch (channel) {
    case 1:
      toFirebase();
      break;
    case 2:
      toFacebook();
      break;
    case 6:
      toAttribution();
      break;
    case 24:
      ZQSDK_Adjust_Processor::eventReport_customEvent(eventKey, info, {}, {});
      break;
    default:
      // Any other channel number, 3 for example, reaches these three kits but not Adjust, which
      // takes events only under 24.
      toFacebook();
      toFirebase();
      toAttribution();
  }
  // Runs for each channel, with info as the step's "extend"; the event key itself is not included.
  SDKAnalyticsReport(kStepEventHandedOut, info);
}

void ZQAnalyticsBiz::FaceBookPurchaseReport(double amount, const Value& currency) {
  kits::FacebookAppEvents::shared().logPurchase(amount, currency);
}

std::string ZQAnalyticsBiz::getAppsFlyerID() {
  // Read from the kit at each call, whereas the "sdkId" in the device record keeps the value of
  // its first build.
  return kits::AttributionTracker::shared().deviceId();
}

bool ZQAnalyticsBiz::handleURL(const platform::Url& url, platform::Application&,
                               const Dictionary& options) {
  // The kit's own result is not passed on; the caller gets true for any URL.
  kits::AttributionTracker::shared().handleOpenURL(url, options);
  return true;
}
