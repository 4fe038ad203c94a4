#pragma once
// Loads one table of the configuration document. The first load decodes the whole document into
// the shared AllConfigDict; every later load (of any table, in any later start of the same run)
// completes at once from it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quillon {

class JsonConfigParser {
public:
    using Completion = std::function<void(JsonConfigParser&)>;

    // Starts loading at once; the completion has run (or the error has been raised) on return.
    JsonConfigParser(std::string assetPath, std::string configName, Completion onComplete);

    const std::string& AssetPath() const noexcept { return m_assetPath; }
    const std::string& ConfigName() const noexcept { return m_configName; }

    // The rows of this parser's table, each made by `make` and read from its row object. A table
    // missing from the document, or a row that does not convert, takes the failure path.
    template <class T> std::vector<T> ParseConfig(const std::function<T()>& make = [] { return T{}; }) {
        try {
            const nlohmann::json& rows = Table();
            std::vector<T> list;
            list.reserve(rows.size());
            for (const auto& row : rows) {
                T vo = make();
                vo.Read(row);
                list.push_back(std::move(vo));
            }
            return list;
        } catch (const std::exception& e) {
            ReportError(e.what());
            throw;
        }
    }

    // The decoded document: table name -> its JSON array. Kept for the life of the process.
    static std::map<std::string, nlohmann::json>& AllConfigDict();
    static bool IsDecoded() noexcept { return s_decoded; }
    // Forgets the decoded document, as a new process would start (used by tests).
    static void ResetAllConfigDict();
    // Run when a document or a table cannot be read, before the failure is announced; the
    // transport installs it to mark its state. One hook: installing again replaces it.
    static void SetParseErrorHook(std::function<void()> hook);
    // Whether a document decodes into tables: only such a download is stored.
    static bool IsReadableDocument(std::string_view documentText);

private:
    void Load(const Completion& onComplete);
    // Decodes the downloaded document of the server version, when one is named, present and
    // readable; false sends the load to the packaged document.
    static bool DecodeServerVersionFile();
    static std::map<std::string, nlohmann::json> DecodeTables(std::string_view documentText);
    static void Decode(const std::string& documentText);
    const nlohmann::json& Table() const;
    // Marks the failure for the transport, announces it and logs it; the caller rethrows.
    void ReportError(const std::string& error) const;

    std::string m_assetPath;
    std::string m_configName;
    static inline bool s_decoded = false;
    static inline std::function<void()> s_parseErrorHook;
};

} // namespace Quillon
