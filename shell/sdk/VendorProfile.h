#pragma once

#include <optional>
#include <string>

// How the stand-ins of the vendor SDKs answer on this machine (a part of the device profile). Each
// answers from a thread of its own after `vendorDelayMs`.

// The host's Google sign-in: what OnSignInCallback delivers for every login().
struct GoogleSignInAnswer {
    bool result = false;
    std::string userId;
    std::string name;
    std::string email;
    std::string message = "no Google account on this device";
};

// The social-login SDK: "success", "error" or "cancel" for every login; on success the access token
// and the profile request's raw answer.
struct SocialLoginAnswer {
    std::string outcome = "cancel";
    std::string userId;
    std::string token;
    std::string error;
    std::string profile;  // raw JSON of "/me?fields=name,email,picture"
};

// The host's install referrer: what onReceive delivers for start().
struct InstallReferrerAnswer {
    int code = 0;
    std::string data = "utm_source=google-play&utm_medium=organic";
};

// A rewarded-ad network for the ad manager's states: each load fails until `failuresBeforeLoad`
// loads have failed; a show fails when `showFails`, else opens, rewards (when `rewards`), is
// clicked (when `clicks`), closes and reports its revenue.
struct RewardedAdScript {
    int failuresBeforeLoad = 0;
    std::string network = "standin-network";
    bool showFails = false;
    bool rewards = true;
    bool clicks = false;
    std::string currency = "USD";
    double revenue = 0.0;
};

// The customer-support SDK: its init answer and the unread count its polling finds.
struct SupportAnswer {
    bool initSuccess = true;
    std::string initMessage = "init ok";
    int unreadCount = 0;
};

// The crash-report and analytics SDK: the status of its dependency check ("Available" succeeds).
struct CrashReportAnswer {
    std::string dependencyStatus = "Available";
};

struct VendorProfile {
    int vendorDelayMs = 50;
    GoogleSignInAnswer googleSignIn;
    SocialLoginAnswer socialLogin;
    InstallReferrerAnswer installReferrer;
    std::optional<RewardedAdScript> rewardedAd;  // absent: the build's no-op ad bridge
    SupportAnswer support;
    CrashReportAnswer crashReport;
};
