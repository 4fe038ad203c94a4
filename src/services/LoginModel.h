#pragma once
// The last processed login answer, for every module that reads the login's facts.
#include <cstdint>

#include "framework/module/BaseModel.h"
#include "net/protocol/LoginProto.h"

namespace ProjectApp {

class LoginModel : public Quillon::BaseModel {
public:
    Protocol::S2C_reg_login_data loginData;
    bool isNewUser = false;
    // Device Unix seconds when the last answer was processed.
    std::int32_t launchAppTime = 0;

protected:
    // The channel manager reads the login through this model.
    void OnInit() override;
    void OnDispose() override;
    void OnReset() override {}
    void AddListener() override {}
    void RemoveListener() override {}
};

} // namespace ProjectApp
