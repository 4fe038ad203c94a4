#pragma once
// Typed integer, float and text values by key, kept in one file in the writable data folder.
// Save never leaves a torn file behind: it writes a temporary file, syncs it and renames it over
// the store. A store that cannot be read is moved aside for inspection, never silently dropped;
// a readable store with a few unreadable values keeps the rest and writes only those aside.
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path file);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int value) { entries_[key] = value; }
    void SetFloat(const std::string& key, float value) { entries_[key] = value; }
    void SetString(const std::string& key, std::string value) { entries_[key] = std::move(value); }
    bool HasKey(const std::string& key) const { return entries_.contains(key); }
    void DeleteKey(const std::string& key) { entries_.erase(key); }
    void DeleteAll() { entries_.clear(); }

    // Throws std::system_error when the file cannot be written; the previous store then stands.
    void Save() const;

    const std::filesystem::path& File() const { return file_; }
    // What the load could not keep: the keys whose values were unreadable, or the whole file.
    const std::vector<std::string>& LostKeys() const { return lostKeys_; }
    bool LostEverything() const { return lostAll_; }
    bool LostAnything() const { return lostAll_ || !lostKeys_.empty(); }
    // A reader found the value under `key` unusable and did without it.
    void NoteLost(const std::string& key) { lostKeys_.push_back(key); }
    // The player has been told: the losses are not reported again.
    void AcknowledgeLosses() {
        lostKeys_.clear();
        lostAll_ = false;
    }
    std::filesystem::path TemporaryFile() const;

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void MoveAside(const std::string& reason);

    std::filesystem::path file_;
    std::map<std::string, Value> entries_;
    std::vector<std::string> lostKeys_;
    bool lostAll_ = false;
};

} // namespace Engine
