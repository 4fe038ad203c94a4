#pragma once
// One-off HTTP requests: GET, form POST and picture downloads with an in-memory cache. Every
// failure reaches the caller (isError, or a null picture); nothing is retried here.
#include "engine/render/Sprite.h"
#include "framework/module/BaseMonoMgr.h"
#include "net/HttpClient.h"
#include "net/NetIoService.h"
#include "net/protocol/JsonFields.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Quillon {

// What the request callback reads the answer from: the raw bytes or the text.
struct DownloadHandler {
    std::vector<std::uint8_t> data;
    std::string text;
};

class HttpMgr : public BaseMonoMgr<HttpMgr> {
public:
    static constexpr const char* TypeName = "HttpMgr";
    using CallBack = std::function<void(bool isError, const DownloadHandler& handler)>;
    using TextureCallBack = std::function<void(Engine::SpritePtr picture)>;

    HttpMgr();
    ~HttpMgr() override;

    void Send(const std::string& webUrl, CallBack callBack, int timeout, bool isPost,
              const std::optional<std::map<std::string, ProjectApp::Protocol::Json>>& dic);
    void GetUrl(const std::string& webUrl, CallBack callBack, int timeout);
    // A form with one field whose name is empty and whose value is `json`.
    void PostUrl(const std::string& webUrl, CallBack callBack, int timeout, const std::string& json);
    void DownTexture(const std::string& webUrl, TextureCallBack callback, bool isCache);

    // Runs ready network work; the engine's network hook calls it every frame.
    void Poll() { ioService.Poll(); }

private:
    void Request(HttpRequestSpec spec, CallBack callBack);

    NetIoService ioService;
    std::map<std::string, Engine::SpritePtr> textureCaches;
    // Completions that arrive after this manager died find the flag cleared.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace Quillon
