/*
 * Lends the channel manager two callbacks that read this model, and withdraws them on dispose.
 */
#include "services/LoginModel.h"

#include "channel/ChannelMgr.h"

namespace ProjectApp {

void LoginModel::OnInit() {
    ChannelMgr::Login.loginData = [this] { return &loginData; };
    ChannelMgr::Login.isNewUser = [this] { return isNewUser; };
}

void LoginModel::OnDispose() {
    ChannelMgr::Login = {};
}

} // namespace ProjectApp
