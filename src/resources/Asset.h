#pragma once
// A loaded packaged asset. The resource layer hands assets out as shared pointers: the caches and
// every receiver keep what they were given alive, and the asset goes when the last one lets go.
#include <memory>
#include <string>

#include "resources/AssetKind.h"

namespace Quillon {

class Asset {
public:
    explicit Asset(std::string path) : m_path(std::move(path)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // The kind the asset is of; a load of another kind does not receive it.
    virtual AssetKind Kind() const = 0;
    const std::string& Path() const noexcept { return m_path; }
    // Whether something besides the asset's holders still uses what it wraps (a sprite drawn by a
    // renderer); such an asset is not unused even when nobody holds the asset itself.
    virtual bool ContentInUse() const { return false; }

private:
    std::string m_path;
};

// Text and byte assets: the file's bytes as they are (UTF-8 for text).
class TextAsset : public Asset {
public:
    TextAsset(std::string path, std::string bytes) : Asset(std::move(path)), m_bytes(std::move(bytes)) {}
    AssetKind Kind() const override { return AssetKind::Text; }
    const std::string& Text() const noexcept { return m_bytes; }
    const std::string& Bytes() const noexcept { return m_bytes; }

private:
    std::string m_bytes;
};

using AssetPtr = std::shared_ptr<const Asset>;
using TextAssetPtr = std::shared_ptr<const TextAsset>;

} // namespace Quillon
