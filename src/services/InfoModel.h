#pragma once
// The account information: balances, personal data, invitations and cash records, merged from
// every partial update the server sends.
#include "framework/module/BaseModel.h"
#include "net/protocol/AccountRecords.h"

namespace ProjectApp {

class InfoModel : public Quillon::BaseModel {
public:
    Protocol::S2C_info_data infoData;

    Protocol::NRec<Protocol::Invite>& invite() { return infoData.invite; }
    Protocol::NRec<Protocol::InviteWakeup>& wakeup() { return infoData.invite_wakeup; }
    Protocol::NRec<Protocol::Basic>& basic() { return infoData.basic; }

protected:
    void OnInit() override { infoData = {}; }
    void OnDispose() override {}
    void OnReset() override {}
    void AddListener() override {}
    void RemoveListener() override {}
};

} // namespace ProjectApp
