// What the game asks of an analytics client: initialisation and level progression events.
#pragma once

#include <string>

enum class ProgressionStatus { Start, Complete, Fail };

inline const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

class AnalyticsClient {
  public:
    virtual ~AnalyticsClient() = default;
    virtual void Initialize() = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& level) = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& level,
                                     const std::string& level2) = 0;
};

// The answers the platform may give when the game asks to track the player, one call each.
class TrackingAuthorizationListener {
  public:
    virtual ~TrackingAuthorizationListener() = default;
    virtual void TrackingNotDetermined() = 0;
    virtual void TrackingRestricted() = 0;
    virtual void TrackingDenied() = 0;
    virtual void TrackingAuthorized() = 0;
};

// Sends nothing: what a world without a wired client reports to.
class NullAnalyticsClient : public AnalyticsClient {
  public:
    void Initialize() override {}
    void NewProgressionEvent(ProgressionStatus, const std::string&) override {}
    void NewProgressionEvent(ProgressionStatus, const std::string&, const std::string&) override {}
};
