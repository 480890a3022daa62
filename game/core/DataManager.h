#pragma once
// The player's whole persistent state: every screen and the round read and write these fields
// directly and save after each change. There is no other copy.
#include <memory>
#include <string>
#include <vector>

class Context_SDK;

class DataManager {
public:
    static int power;
    static int checkType;
    static std::vector<int> checks;
    static std::vector<int> maxCheck;
    static std::vector<int> checkUnlock;
    static int keyNum;
    static int powerLV;
    static std::vector<int> timers;
    static int powerTime;
    static bool hadAddDesk;
    static bool voice;
    static std::shared_ptr<Context_SDK> sdk;
    static int firstCheck;
    static bool isDog;

    /// Reads every stored key with its default and installs a fresh Android service variant.
    static void loadData();
    /// Writes the general keys ("power", "powerLV", "checks", "checkUnlock", "keyNum", "voice",
    /// and "hadAddDesk" once granted).
    static void saveData();
    /// Joins numbers with commas, no spaces: {3, 1, 1} -> "3,1,1".
    static std::string join(const std::vector<int>& values);
    /// Puts every field back to its value before any load (a fresh run).
    static void resetFields();

private:
    static std::vector<int> loadArray(const std::string& key, std::vector<int> fallback);
};
