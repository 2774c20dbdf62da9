// Vibrator calls: handles set up once per process, calls that reach nothing.
#include "presentation/TovikVibration.h"

namespace Tovik::Common {

bool TovikVibration::isAndroid() {
    return true;
}

void TovikVibration::SetUp() {
    if (vibrator || !isAndroid()) return;
    unityPlayer = BridgeObject{"player activity class"};
    currentActivity = BridgeObject{"currentActivity"};
    vibrator = BridgeObject{"getSystemService(vibrator)"};
}

void TovikVibration::Vibrate() {
    SetUp();
}

void TovikVibration::Vibrate(std::int64_t) {
    SetUp();
}

void TovikVibration::Vibrate(const std::vector<std::int64_t>&, int) {
    SetUp();
}

bool TovikVibration::HasVibrator() {
    SetUp();
    return true;
}

void TovikVibration::Cancel() {
    SetUp();
}

}  // namespace Tovik::Common
