/*
 * Turns requests into HttpClient calls on the manager's own io_context and translates each result
 * into what the callbacks expect. Text requests go through one shared function that judges success
 * and logs failures; picture downloads have their own path with decoding and a cache keyed by
 * address. Completions run while the io_context is polled and first test a shared flag, so that a
 * manager already destroyed is not touched and its callers are not called.
 */
#include "net/HttpMgr.h"

#include "engine/render/ImageDecoder.h"
#include "framework/log/LogUtil.h"
#include "net/protocol/SerializeUtil.h"

#include <cctype>

namespace Quillon {

namespace {
constexpr int kTextureTimeout = 5;

// application/x-www-form-urlencoded value encoding.
std::string FormEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes from 128 up valid for isalnum and keeps the table index within
    // 0 to 15. For example '{' is 123: 123 >> 4 is 7 and 123 & 15 is 11, which gives "%7B".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*')
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
} // namespace

HttpMgr::HttpMgr() {
    parentRootName = std::string(AppObjConst::ManagerGoName);
}

HttpMgr::~HttpMgr() {
    *alive = false;
}

void HttpMgr::Send(const std::string& webUrl, CallBack callBack, int timeout, bool isPost,
                   const std::optional<std::map<std::string, ProjectApp::Protocol::Json>>& dic) {
    // Without a callback nothing is sent at all, not even a POST.
    if (!callBack) return;
    if (!isPost) return GetUrl(webUrl, std::move(callBack), timeout);
    // A missing dictionary becomes empty text, so the POST body is then a lone "=".
    const std::string json =
        dic ? ProjectApp::Protocol::SerializeUtil::Serialize(ProjectApp::Protocol::WriteJsonValue(*dic)) : "";
    PostUrl(webUrl, std::move(callBack), timeout, json);
}

void HttpMgr::GetUrl(const std::string& webUrl, CallBack callBack, int timeout) {
    HttpRequestSpec spec;
    spec.url = webUrl;
    spec.timeoutSeconds = timeout;
    Request(std::move(spec), std::move(callBack));
}

void HttpMgr::PostUrl(const std::string& webUrl, CallBack callBack, int timeout, const std::string& json) {
    HttpRequestSpec spec;
    spec.post = true;
    spec.url = webUrl;
    spec.timeoutSeconds = timeout;
    spec.contentType = "application/x-www-form-urlencoded";
    // The JSON text {"a":1} is sent as =%7B%22a%22%3A1%7D.
    spec.body = "=" + FormEncode(json);
    Request(std::move(spec), std::move(callBack));
}

void HttpMgr::Request(HttpRequestSpec spec, CallBack callBack) {
    // Copied because spec is moved away below while the log lines still need the address.
    const std::string url = spec.url;
    HttpClient::Request(ioService.Context(), std::move(spec),
                        [alive = alive, url, callBack = std::move(callBack)](HttpResult result) {
                            // This reads the captured copy of the flag, which outlives the
                            // manager.
                            if (!*alive) return;
                            DownloadHandler handler{std::move(result.data), {}};
                            handler.text.assign(handler.data.begin(), handler.data.end());
                            bool isError = false;
                            if (result.networkError || result.responseCode != 200) {
                                isError = true;
                                LogUtil::LogError("[HttpMgr]" + url + " Error: " + result.error +
                                                  " Code: " + std::to_string(result.responseCode) +
                                                  " Text: " + handler.text);
                            } else if (handler.text == "error") {
                                // A 200 answer whose whole text is "error" also counts as failed;
                                // the callback still receives that text.
                                isError = true;
                                LogUtil::LogError(std::string("[HttpMgr]") + "请求失败");
                            }
                            callBack(isError, handler);
                        });
}

void HttpMgr::DownTexture(const std::string& webUrl, TextureCallBack callback, bool isCache) {
    // The cache is consulted whatever isCache says; that parameter decides just whether a new
    // picture is stored. On a hit the callback runs before this function returns.
    if (const auto it = textureCaches.find(webUrl); it != textureCaches.end()) {
        if (callback) callback(it->second);
        return;
    }
    HttpRequestSpec spec;
    spec.url = webUrl;
    spec.timeoutSeconds = kTextureTimeout;
    HttpClient::Request(
        ioService.Context(), std::move(spec),
        [this, alive = alive, webUrl, isCache, callback = std::move(callback)](HttpResult result) {
            // Must come before any use of this, since textureCaches dies with the manager.
            if (!*alive) return;
            Engine::SpritePtr picture;
            if (result.networkError || result.responseCode != 200) {
                LogUtil::LogError("[HttpMgr]" + result.error);
            } else {
                // A decoding failure is caught here so that it ends as a null picture for the
                // caller instead of an exception out of the poll.
                try {
                    picture = Engine::SpriteFromImageBytes(webUrl, result.data);
                } catch (const std::exception& e) {
                    LogUtil::LogError(std::string("[HttpMgr]") + e.what());
                }
            }
            // Overlapping downloads of one address are not merged. The first to finish stays in
            // the cache, and the later caller still gets the picture it decoded itself.
            if (picture && isCache) textureCaches.try_emplace(webUrl, picture);
            if (callback) callback(picture);
        });
}

} // namespace Quillon
