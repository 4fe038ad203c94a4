#pragma once
// Typed access to the device's key-value store, one information line per access. Objects are
// kept as JSON written with the shared serializer settings. None of the writers flushes.
#include "engine/KeyValueStore.h"
#include "framework/log/LogUtil.h"
#include "net/protocol/SerializeUtil.h"

#include <optional>
#include <string>

namespace Quillon {

class PrefsUtil {
public:
    static void WriteInt(const std::string& key, int data);
    // 1 for true, 2 for false; every reader takes only 1 as true.
    static void WriteBool(const std::string& key, bool data);
    static void WriteString(const std::string& key, const std::string& data);
    template <class T> static void WriteObject(const std::string& key, const T& data) {
        const std::string json = ProjectApp::Protocol::SerializeUtil::SerializeObject(data);
        Store().SetString(key, json);
        LogUtil::LogFormat("[PrefsUtil WriteObject]Key: {0}\n{1}", key, json);
    }

    static int ReadInt(const std::string& key, int defalutValue);
    static bool ReadBool(const std::string& key, bool defalutValue);
    static std::string ReadString(const std::string& key);
    // Nothing for an absent key or an empty text; JSON that does not fit T raises the
    // serializer's error.
    template <class T> static std::optional<T> ReadObject(const std::string& key) {
        if (!HasKey(key)) {
            LogUtil::LogFormat("[PrefsUtil ReadObject]Key: {0}, Not Has Key", key);
            return std::nullopt;
        }
        const std::string json = Store().GetString(key);
        if (json.empty()) {
            LogUtil::LogFormat("[PrefsUtil ReadObject]Key: {0}, Data Is Null", key);
            return std::nullopt;
        }
        LogUtil::LogFormat("[PrefsUtil ReadObject]Key: {0}\n{1}", key, json);
        return ProjectApp::Protocol::SerializeUtil::DeserializeObject<T>(json);
    }

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    // The running engine's store.
    static Engine::KeyValueStore& Store();
};

} // namespace Quillon
