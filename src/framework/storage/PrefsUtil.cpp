/*
 * Reads and writes typed values in the running engine's store, which is looked up again on each
 * call. Reads and writes log the key and value, while HasKey and DeleteKey log nothing.
 */
#include "framework/storage/PrefsUtil.h"

#include "engine/Runtime.h"

namespace Quillon {

namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}
} // namespace

Engine::KeyValueStore& PrefsUtil::Store() {
    return Engine::Runtime::Current().Store();
}

void PrefsUtil::WriteInt(const std::string& key, int data) {
    Store().SetInt(key, data);
    LogUtil::LogFormat("[PrefsUtil WriteInt]Key: {0}\n{1}", key, data);
}

void PrefsUtil::WriteBool(const std::string& key, bool data) {
    Store().SetInt(key, data ? 1 : 2);
    LogUtil::LogFormat("[PrefsUtil WriteBool]Key: {0}\n{1}", key, BoolText(data));
}

void PrefsUtil::WriteString(const std::string& key, const std::string& data) {
    Store().SetString(key, data);
    // Key and data are passed as arguments, so braces inside them are not taken for placeholders.
    LogUtil::LogFormat("[PrefsUtil WriteString]Key: {0}\n{1}", key, data);
}

int PrefsUtil::ReadInt(const std::string& key, int defalutValue) {
    // The logged value is the one returned, so a default looks the same as a stored number.
    const int value = Store().GetInt(key, defalutValue);
    LogUtil::LogFormat("[PrefsUtil ReadInt]Key: {0}\n{1}", key, value);
    return value;
}

bool PrefsUtil::ReadBool(const std::string& key, bool defalutValue) {
    // Checked first because the stored form has no value for "absent": without it a missing key
    // could not yield a default of true. This path writes no log line.
    if (!HasKey(key)) return defalutValue;
    // A stored 2, 0 or other number reads as false.
    const bool value = Store().GetInt(key) == 1;
    LogUtil::LogFormat("[PrefsUtil ReadBool]Key: {0}\n{1}", key, BoolText(value));
    return value;
}

std::string PrefsUtil::ReadString(const std::string& key) {
    std::string value = Store().GetString(key);
    LogUtil::LogFormat("[PrefsUtil ReadString]Key: {0}\n{1}", key, value);
    return value;
}

bool PrefsUtil::HasKey(const std::string& key) {
    return Store().HasKey(key);
}

void PrefsUtil::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}

} // namespace Quillon
