#pragma once
// The game's application: the start-up of managers and modules, and the road from login to the
// started game.
#include <any>

#include "engine/Handle.h"
#include "framework/launch/FApplication.h"

namespace ProjectApp {

class ProjectApplication : public Quillon::FApplication {
public:
    // Made on first use on a new "[Application]" object; none once the application has quit.
    static ProjectApplication* Instance();

    bool isNewInstall = false;

    void Init() override;
    void Enable() override;
    void OnDestroy() override;

    void OnLoginSucceed(const std::any& param);
    void OnPreferencesInited(const std::any& param);

private:
    void InitDefine();
    void InitPlugin();
    void StartUpMgr();
    void AfterInitDefine();
    void InstallNativeSide();

    static inline Engine::Handle<ProjectApplication> s_instance;
};

} // namespace ProjectApp
