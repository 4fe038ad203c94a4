#pragma once
// Opens the server connection, logs in as soon as it opens, keeps the two server-provided
// configuration files on disk up to date, announces a completed login, and reconnects after a
// disconnect, an error, a network change or a return from the background with a growing delay.
#include "framework/dispatcher/Subscription.h"
#include "framework/module/BaseCtrl.h"
#include "net/protocol/ConfRecords.h"
#include "net/protocol/LoginProto.h"

#include <any>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ProjectApp {

class InfoModel;
class LoginModel;

class LoginCtrl : public Quillon::BaseCtrl {
public:
    static inline LoginCtrl* Instance = nullptr;

    static constexpr const char* BeforeVerCodeKey = "LoginCtrl_beforeVerCode";
    static constexpr const char* LocalUidKey = "LoginCtrl_localUid";
    static constexpr const char* OperationConfigLocalHashKey = "LoginCtrl_operationConfigLocalHash";
    static constexpr const char* WssGameConfigLocalHashKey = "LoginCtrl_wssGameConfigLocalHash";
    static constexpr const char* ConfigLocalUrlKey = "LoginCtrl_configLocalUrl";

    // What a login answer may carry: a broken or hostile server must not be able to harm the
    // player's files or account through it.
    static constexpr std::size_t MaxUidLength = 64;
    static constexpr std::size_t GameSettingsHashLength = 64; // SHA-256 in hexadecimal
    // Everything else the client keeps from an answer is bounded too: what is stored is sent
    // back or read at every start, and must never make a login too big to send.
    static constexpr std::size_t MaxGameSettingsUrlLength = 2048;
    static constexpr std::size_t MaxOperationConfigBytes = std::size_t(1) << 20;
    static constexpr double MinMustDelaySeconds = 1;
    static constexpr double MaxMustDelaySeconds = 600;
    // Letters, digits, '-' and '_'; 1 to MaxUidLength of them.
    static bool IsValidUid(std::string_view uid);
    // The game-settings hash and the operation configuration's hash.
    static bool IsSha256Hex(std::string_view hash);
    // The server's wait in whole seconds, within the sane range whatever number it sent.
    static int MustDelaySeconds(double mustDelay);

    // Starts a connection that logs in when it opens.
    bool ConnectLogin();
    void AutoReConnectLogin();
    void ResumeAutoReConnectState();
    bool IsDelayLogin() const { return isDelayLogin; }

    LoginModel* loginModel = nullptr;
    InfoModel* infoModel = nullptr;
    bool isAutoReConnecting = false;
    int autoReConnectTimes = 0;
    int autoReConnectDelayTime = 1;
    // A restarting server sends all its players away at once: each waits a moment of its own
    // (0.1 to 1 s) before logging in again, so the others are not hit by one storm.
    float restartReConnectDelay = 0;
    bool isReLogin = false;
    bool isDelayLogin = false;
    int loginTimes = 0;
    bool isWss = false;
    bool isCrackOperationConfig = false;
    std::optional<Protocol::Conf> operationConfig;
    bool isUpdateConfigFailed = false;
    std::string configLocalUrl;
    std::string configCurrUrl;
    int maxSendConfigUrlTimes = 2;
    int sendConfigUrlTimes = 0;
    // Login answers refused since the last completed login; each one doubles the next wait.
    int refusedLoginTimes = 0;
    // Where the inline game settings are kept on disk ("wss:" mode).
    std::string WssGameConfigPath;

protected:
    void OnInit() override;
    void OnDispose() override;
    void AddListener() override;
    void RemoveListener() override;
    void AddServerListener() override;
    void RemoveServerListener() override;

private:
    void AutoReConnectStep();
    void SendLoginReq();
    void CheckInstallation();
    void FillPayload(Protocol::C2S_reg_login_data& d);
    Protocol::NString LocalGameSettingsHash();
    Protocol::NString CheckOperationConfig();

    void OnLoginResp(Protocol::BaseS2CJsonProto& msg);
    // Why an answer is no login (empty when it is one).
    static std::string RefusalReason(const Protocol::S2C_reg_login& msg);
    void RefuseLogin(const std::string& reason);
    void LoginProcess(Protocol::S2C_reg_login& msg);
    void InlineGameSettings(Protocol::S2C_reg_login_data& data);
    void SaveInlineGameSettings(const Protocol::GameSettingsInfo& gs);
    void DownloadedGameSettings(Protocol::S2C_reg_login_data& data);
    void SendDownConfig();
    void OnDownConfig(bool isError, const std::string& bytes);
    void RetryDownConfigLater();
    bool SaveDownConfig(const std::string& bytes);
    void LoginSucceed();

    void OnNetworkUp(const std::any& param);
    void OnConnectLost(const std::any& param);
    void OnConnectException(const std::any& param);
    void OnResume(const std::any& param);
    void ResetAndReconnect();
    void OnDelayLoginEnd();

    // A GET through the HTTP manager: the callback receives the error flag and the body bytes.
    static void GetUrl(const std::string& url, int timeoutSeconds,
                       std::function<void(bool, std::string)> done);

    Quillon::Subscriptions listeners;
    Quillon::Subscriptions serverListeners;
};

} // namespace ProjectApp
