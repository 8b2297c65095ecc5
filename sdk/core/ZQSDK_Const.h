#pragma once
// The message type codes of the messages the host hands the game (the "type" member the game
// switches on), as the facade's delegate and result handler receive them.

#include <cstdint>

struct ZQSDK_Const {
  // Accounts.
  static constexpr int64_t kLogin = 1000;
  static constexpr int64_t kBind = 1001;
  static constexpr int64_t kUnBind = 1002;
  static constexpr int64_t kAccountLogin = 1003;
  static constexpr int64_t kAutoLogin = 1005;
  static constexpr int64_t kAccountLogout = 1006;
  static constexpr int64_t kUserLogout = 1007;
  static constexpr int64_t kCancelUserLogout = 1008;
  // Customer support; 2000 is also what every unrouted delegate message becomes.
  static constexpr int64_t kSupport = 2000;
  static constexpr int64_t kSupportUnreadCount = 2001;
  static constexpr int64_t kSupportSpecificUrl = 2002;
  // Purchases: the product list, the order creation, then the outcome 3101-3108.
  static constexpr int64_t kProductList = 3001;
  static constexpr int64_t kOrderPurchase = 3002;
  static constexpr int64_t kOrderSubscription = 3003;
  static constexpr int64_t kPurchaseVerified = 3101;
  static constexpr int64_t kPurchaseCancelled = 3102;
  static constexpr int64_t kPurchaseFailed = 3103;
  static constexpr int64_t kPurchaseAlreadyBought = 3104;
  static constexpr int64_t kPurchaseProgress = 3105;
  static constexpr int64_t kPurchaseDisabled = 3106;
  static constexpr int64_t kPurchaseProductNotFound = 3107;
  static constexpr int64_t kPurchaseReserved = 3108;
  // Push and local notifications.
  static constexpr int64_t kPushAddTags = 4100;
  static constexpr int64_t kPushCleanTags = 4101;
  static constexpr int64_t kPushDeleteTags = 4102;
  static constexpr int64_t kPushGetTags = 4103;
  static constexpr int64_t kPushRegid = 4104;
  static constexpr int64_t kPushLocal = 4105;
  static constexpr int64_t kPushRemoveLocal = 4106;
  static constexpr int64_t kNotificationTapped = 4107;
  static constexpr int64_t kPushCustomMessage = 4108;
  // Privacy consent.
  static constexpr int64_t kConsentComplete = 4201;
  static constexpr int64_t kConsentShow = 4202;
  static constexpr int64_t kConsentIsPrivacy = 4203;
  // The regional partner's profile check.
  static constexpr int64_t kPartnerRealName = 4301;
};
