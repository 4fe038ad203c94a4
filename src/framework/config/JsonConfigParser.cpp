/*
 * Turns the encrypted configuration document into a shared map of JSON tables and gives each
 * parser access to the one it names. Constructing a parser runs the load: the first successful one
 * fills the map from the stored download or, failing that, the packaged asset, and later ones go
 * straight to their completion. The map and its decoded flag are static, so a failed load leaves
 * the flag unset and the next parser tries again.
 */
#include "framework/config/JsonConfigParser.h"

#include <filesystem>
#include <optional>

#include "engine/FileIO.h"
#include "framework/Exceptions.h"
#include "framework/config/ConfigDocumentCodec.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/PathConst.h"
#include "framework/log/LogUtil.h"
#include "net/protocol/EncryptConst.h"
#include "resources/ResMgr.h"

namespace Quillon {

std::map<std::string, nlohmann::json>& JsonConfigParser::AllConfigDict() {
    static std::map<std::string, nlohmann::json> dict;
    return dict;
}

// The flag must fall with the map; otherwise the next load would skip decoding and find no tables.
void JsonConfigParser::ResetAllConfigDict() {
    AllConfigDict().clear();
    s_decoded = false;
}

void JsonConfigParser::SetParseErrorHook(std::function<void()> hook) {
    s_parseErrorHook = std::move(hook);
}

JsonConfigParser::JsonConfigParser(std::string assetPath, std::string configName, Completion onComplete)
    : m_assetPath(std::move(assetPath)), m_configName(std::move(configName)) {
    // Runs last, since the completion receives this object and may already call ParseConfig, which
    // needs both names set.
    Load(onComplete);
}

void JsonConfigParser::Load(const Completion& onComplete) {
    if (!s_decoded) {
        try {
            if (!DecodeServerVersionFile()) {
                std::optional<std::string> text;
                // The callback writes to a local by reference and the text is tested right after,
                // so this relies on the load finishing before LoadText returns.
                ResMgr::Loader().LoadText(
                    m_assetPath,
                    [&](const TextAssetPtr& asset) {
                        if (asset) text = asset->Text();
                    },
                    true);
                if (!text) throw Exception("no configuration document at " + m_assetPath);
                Decode(*text);
            }
        } catch (const std::exception& e) {
            ReportError(e.what());
            throw;
        }
    }
    // Outside the try block, so an error ParseConfig has already reported inside the completion is
    // not reported a second time here.
    onComplete(*this);
}

// A stored download that cannot be read (cut short on disk, damaged) must not stop the game: it
// is set aside, so the next login fetches it again, and the packaged tables are used meanwhile.
bool JsonConfigParser::DecodeServerVersionFile() {
    // An unset version counts as empty and selects the packaged document; version "7" looks for
    // "7.bytes" in the configuration directory.
    const std::string version = AppConst::ConfigServerVersion.value_or("");
    if (version.empty()) return false;
    const std::filesystem::path file = PathConst::ConfigDir() + version + ".bytes";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::string reason = "unreadable file";
    if (const std::optional<std::string> text = Engine::FileIO::ReadAll(file)) {
        try {
            Decode(*text);
            return true;
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    const auto aside = Engine::FileIO::MoveAside(file);
    LogUtil::LogWarningFormat("[JsonConfigParser]Stored configuration {0} cannot be read ({1}); set aside as "
                              "{2}, using the packaged tables",
                              file.string(), reason, aside ? aside->string() : std::string("nothing"));
    return false;
}

std::map<std::string, nlohmann::json> JsonConfigParser::DecodeTables(std::string_view documentText) {
    using ProjectApp::Protocol::EncryptConst;
    std::string plain =
        ConfigDocumentCodec::Decode(documentText, EncryptConst::AES_Key(), EncryptConst::AES_IVector());
    nlohmann::json doc = nlohmann::json::parse(plain);
    if (!doc.is_object()) throw FormatException("the configuration document is not a JSON object of tables");
    std::map<std::string, nlohmann::json> tables;
    for (auto& [name, rows] : doc.items())
        tables.emplace(name, std::move(rows));
    return tables;
}

// Leaves the shared map untouched. Rows are not checked: {"gpCard1": 5} passes here, and Table()
// rejects it on use.
bool JsonConfigParser::IsReadableDocument(std::string_view documentText) {
    try {
        DecodeTables(documentText);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void JsonConfigParser::Decode(const std::string& documentText) {
    // DecodeTables throws before the assignment, so a bad document changes neither the map nor the
    // flag.
    AllConfigDict() = DecodeTables(documentText);
    s_decoded = true;
}

// The reference points into the shared map and is valid only until that map is reset or decoded
// anew.
const nlohmann::json& JsonConfigParser::Table() const {
    auto& dict = AllConfigDict();
    auto it = dict.find(m_configName);
    if (it == dict.end())
        throw KeyNotFoundException("the configuration document has no table " + m_configName);
    if (!it->second.is_array()) throw FormatException("the table " + m_configName + " is not a list of rows");
    return it->second;
}

void JsonConfigParser::ReportError(const std::string& error) const {
    if (s_parseErrorHook) s_parseErrorHook();
    AppDispatcher::Instance().Dispatch(AppMsg::System_ConfigInitError);
    LogUtil::LogErrorFormat("[JsonConfigParser]{0} Error: {1}", m_configName, error);
}

} // namespace Quillon
