#pragma once
// What runs after a watched video, a shared recording or an added shortcut; also the follow-ups
// of the stamina gate and the dialogs. An empty one is allowed where a caller has nothing to do.
#include <functional>

using rewardCallback_Delegate = std::function<void()>;
