/*
 * Replaces only InitAds; other services run AD_SDK's code unchanged.
 */
#include "game/services/IOS_SDK.h"

void IOS_SDK::InitAds() {}
