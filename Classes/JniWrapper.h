#pragma once
// Static calls into the app's Java class "PluginManager/JniWrapper". Without a Java part every call does
// nothing and getVersionString returns "".
#include <string>

namespace JniWrapper {
void initPluginManager();
void initGoogleAdmob();
std::string getVersionString();
void openUrl(const std::string& url);
void openWIFISettingUI();
void exitGame();
} // namespace JniWrapper
